// llvmpipe's side of the comparison: the same loads in fixed-function OpenGL on an off-screen
// 5-6-5 colour buffer with a 16-bit depth buffer. OpenGL looks down -z where Direct3D looks
// down +z, so eye-space z is negated; pictures, positions and colours are those of our loads.
#include "bench/llvmpipe_reference.h"

#include <map>
#include <tuple>

#if defined(QUILLON_HAVE_OSMESA)
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/raster_workloads.h"
#include "platform/crt/crt_random.h"
#endif

namespace raster_bench {

#if defined(QUILLON_HAVE_OSMESA)
namespace {

// The new texture stays bound to the active unit, so a caller that uploads several must bind the
// one it wants to draw with. Rows are passed tightly packed, and OpenGL's default unpack alignment
// of 4 bytes fits 2-byte texels only when size is even.
GLuint Upload(const std::vector<uint16_t>& texels565, int size, bool keyed) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (!keyed) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels565.data());
    return name;
  }
  // The colour key as alpha 0, dropped by the alpha test.
  std::vector<uint8_t> rgba;
  // Only a texel of exactly 0 becomes transparent. The channels are shifted up without filling the
  // low bits, so 0xFFFF becomes 248, 252, 248 with alpha 255.
  for (uint16_t p : texels565) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>((p >> 11) << 3), static_cast<uint8_t>(((p >> 5) & 63) << 2),
                             static_cast<uint8_t>((p & 31) << 3), static_cast<uint8_t>(p ? 255 : 0)});
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return name;
}

void Perspective() {  // 90 degrees, near 1, far 1000, as our loads
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -1, 1, 1, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// At 90 degrees the view is as wide to each side as it is deep, so corners at plus and minus z
// fill the frame at any z from 1 to 1000. The picture repeats three times each way.
void FullScreenQuad(float z, bool twoTextures) {
  const float r = 3.0f;
  const float corners[4][4] = {{-z, z, 0, 0}, {z, z, r, 0}, {-z, -z, 0, r}, {z, -z, r, r}};
  glColor3ub(0xC0, 0xC0, 0xC0);
  glBegin(GL_TRIANGLE_STRIP);
  for (const auto& c : corners) {
    // Texture coordinates must be set before glVertex3f, which takes the current ones with it.
    glMultiTexCoord2f(GL_TEXTURE0, c[2], c[3]);
    if (twoTextures) glMultiTexCoord2f(GL_TEXTURE1, c[2], c[3]);
    glVertex3f(c[0], c[1], -z);
  }
  glEnd();
}

// One load, set up once; Frame() draws one frame of it.
struct GlLoad {
  ReferenceLoad load;
  int width, height;
  GLuint picture = 0, second = 0, glyph = 0;
  std::vector<float> meshArrays;  // x, y, z, nx, ny, nz, u, v per vertex, in OpenGL's eye space
  std::vector<WORD> meshIndices;
  // Advanced by each glyph frame, so successive frames scatter their quads differently while a run
  // stays repeatable.
  uint32_t seed = 1;

  // Needs a current OpenGL context. It sets the states common to all loads first and then those of
  // the one load; Frame() relies on them and sets none of these again.
  GlLoad(ReferenceLoad l, int w, int h) : load(l), width(w), height(h) {
    glViewport(0, 0, w, h);
    glEnable(GL_DITHER);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    picture = Upload(PatternTexels(256, 0, false), 256, false);
    second = Upload(PatternTexels(256, 7, false), 256, false);
    glyph = Upload(PatternTexels(16, 3, true), 16, true);
    Perspective();
    // The glyph was uploaded last and is still bound, so the picture has to be bound again here.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Takes effect only in the loads that enable the depth test; the additive loads draw without
    // it.
    glDepthFunc(GL_LEQUAL);
    const float black[4] = {0, 0, 0, 0};
    glFogfv(GL_FOG_COLOR, black);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // The fog is black and linear: at eye depth 50 the factor is (100 - 50) / 99, so about half of
    // the colour is left.
    glFogf(GL_FOG_START, 1.0f);
    glFogf(GL_FOG_END, 100.0f);
    switch (load) {
      case ReferenceLoad::TypicalPixel:
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_FOG);
        break;
      case ReferenceLoad::TwoStagePixel:
        glEnable(GL_DEPTH_TEST);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, second);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        // Back to unit 0, so that later texture calls do not change the second stage.
        glActiveTexture(GL_TEXTURE0);
        break;
      case ReferenceLoad::AdditiveLayers:
      case ReferenceLoad::GlyphRain:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        if (load == ReferenceLoad::GlyphRain) {
          // Alpha is filtered along with the colour, so a sample near a keyed texel survives only
          // if its blended alpha is above one half.
          glEnable(GL_ALPHA_TEST);
          glAlphaFunc(GL_GREATER, 0.5f);
        }
        break;
      case ReferenceLoad::LitMesh: {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_FOG);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // The position is transformed by the modelview matrix current at the glLightfv call, which
        // Perspective() left as identity. The light thus sits 20 units behind the eye, and w = 1
        // makes it a point light.
        const float position[4] = {0, 0, 20, 1}, white[4] = {1, 1, 1, 1},
                    ambient[4] = {0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
        std::vector<D3DVERTEX> vertices;
        BuildMesh(100, vertices, meshIndices);
        // Normals are negated in z along with the positions, so (0, 0, -1) becomes (0, 0, 1) and
        // still faces the eye. The mirroring also reverses the winding, which has no effect
        // because culling is not enabled.
        for (const D3DVERTEX& v : vertices)
          meshArrays.insert(meshArrays.end(), {v.x, v.y, -v.z, v.nx, v.ny, -v.nz, v.tu, v.tv});
        break;
      }
      case ReferenceLoad::EmptyFrame: break;
    }
  }

  void Frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (load) {
      case ReferenceLoad::TypicalPixel:
      case ReferenceLoad::TwoStagePixel:
      case ReferenceLoad::AdditiveLayers:
        // Depths 50, 40, 30 and 20: each layer is nearer than the one before, so none is rejected
        // by the depth test.
        for (int i = 0; i < 4; ++i)
          FullScreenQuad(50.0f - 10.0f * static_cast<float>(i), load == ReferenceLoad::TwoStagePixel);
        break;
      case ReferenceLoad::GlyphRain: Glyphs(); break;
      case ReferenceLoad::LitMesh: {
        const GLsizei stride = 8 * sizeof(float);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // The pointers refer straight into meshArrays, eight floats or 32 bytes per vertex, with
        // the normal at float 3 and the texture coordinates at float 6.
        glVertexPointer(3, GL_FLOAT, stride, meshArrays.data());
        glNormalPointer(GL_FLOAT, stride, meshArrays.data() + 3);
        glTexCoordPointer(2, GL_FLOAT, stride, meshArrays.data() + 6);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(meshIndices.size()), GL_UNSIGNED_SHORT, meshIndices.data());
        break;
      }
      case ReferenceLoad::EmptyFrame: break;
    }
    // Waits until the frame is really drawn; without it the timing would measure little more than
    // handing over the commands.
    glFinish();
  }

  // 3500 glyph quads of 10 x 14 pixels, one texture bind and one draw each, as Frame::GlyphQuads.
  void Glyphs() {
    // With both matrices identity the vertices are already in clip space, from -1 to 1.
    // Perspective() at the end restores the projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    CrtRandom random;
    random.srand(seed++);
    // Clip space is 2 units wide, so 20 / width is 10 pixels: 0.03125 at a width of 640.
    float gw = 20.0f / static_cast<float>(width), gh = 28.0f / static_cast<float>(height);
    for (int i = 0; i < 3500; ++i) {
      // The order of the draws from the generator, x then y then colour, matches
      // Frame::GlyphQuads, so equal seeds give equal quads.
      float x = static_cast<float>(random.rand()) / 32767.0f * 2.0f - 1.0f;
      float y = static_cast<float>(random.rand()) / 32767.0f * 2.0f - 1.0f;
      glColor3ub(0, static_cast<GLubyte>(random.rand() & 0xFF), 0);
      glBindTexture(GL_TEXTURE_2D, glyph);
      glBegin(GL_TRIANGLE_STRIP);
      glTexCoord2f(0, 0), glVertex3f(x, y, 0.5f);
      glTexCoord2f(1, 0), glVertex3f(x + gw, y, 0.5f);
      glTexCoord2f(0, 1), glVertex3f(x, y - gh, 0.5f);
      glTexCoord2f(1, 1), glVertex3f(x + gw, y - gh, 0.5f);
      glEnd();
    }
    Perspective();
  }
};

// In the child: set llvmpipe up with the thread count, draw the load for about half a second.
double MeasureInThisProcess(ReferenceLoad load, int width, int height, int threads) {
  // Both variables must be set before the context is created, since the driver reads them as it
  // starts. They change only the child's environment.
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
  if (!context) return 0;
  // The context draws into this buffer, so it has to outlive the drawing.
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (!OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_SHORT_5_6_5, width, height)) return 0;
  GlLoad gl(load, width, height);
  gl.Frame();  // warm-up: shader compilation, texture upload
  gl.Frame();
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  int frames = 0;
  double seconds = 0;
  // Runs at least three frames and at least half a second: a 10 ms frame is drawn about 50 times,
  // a 400 ms frame three times.
  while (frames < 3 || seconds < 0.5) {
    gl.Frame();
    ++frames;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  OSMesaDestroyContext(context);
  return frames / seconds;
}

}  // namespace

// Results are kept under all four arguments, and a failure is kept as 0, so it is not tried again.
// Only the calling thread survives a fork, so a lock held by another thread would stay locked in
// the child; the benchmarks therefore ask for this rate before they build their own Frame.
double LlvmpipeFramesPerSecond(ReferenceLoad load, int width, int height, int threads) {
  static std::map<std::tuple<ReferenceLoad, int, int, int>, double> measured;
  auto key = std::make_tuple(load, width, height, threads);
  if (auto found = measured.find(key); found != measured.end()) return found->second;
  double rate = 0;
  int channel[2];
  if (pipe(channel) == 0) {
    pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      double r = MeasureInThisProcess(load, width, height, threads);
      ssize_t written = write(channel[1], &r, sizeof r);
      // _exit skips the exit handlers and the flushing of inherited output buffers, which would
      // otherwise print the parent's pending text a second time.
      _exit(written == sizeof r ? 0 : 1);
    }
    // The parent must close its own write end, or the read below would never see end of file if
    // the child died without writing.
    close(channel[1]);
    if (child > 0) {
      // Blocks until the child reports or ends; anything short of a whole double counts as no
      // measurement. waitpid then reaps the child.
      if (read(channel[0], &rate, sizeof rate) != sizeof rate) rate = 0;
      waitpid(child, nullptr, 0);
    }
    close(channel[0]);
  }
  measured[key] = rate;
  return rate;
}

#else

// With 0, Report leaves out the llvmpipe counters and the ratio.
double LlvmpipeFramesPerSecond(ReferenceLoad, int, int, int) { return 0; }

#endif

}  // namespace raster_bench
