// The opening titles' state, kept in the director: the three pictures, the flare disc's vertex
// buffer and the eight lines of the poem. Made by the part's init, released by its free.
#pragma once
#include <array>
#include <memory>

class Texture;
class TextLine;
class VertexBuffer;

struct OpeningTitlesState {
  std::unique_ptr<Texture> logo;            // "logokestreldebut.jpg"
  std::unique_ptr<Texture> background;      // "fonddebut.jpg"
  std::unique_ptr<Texture> flare;           // "lens3.jpg"
  std::unique_ptr<VertexBuffer> flareDisc;  // grid 152, only its first 152 vertices: a fan
  std::array<std::unique_ptr<TextLine>, 8> lines;

  OpeningTitlesState();
  ~OpeningTitlesState();
};
