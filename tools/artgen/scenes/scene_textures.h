// The pictures the scene files' materials name, with the look each must have. Painters read the
// table; the scenes name their materials' textures through it. Texture coordinates: u runs left to
// right across the picture, v from the top row (v = 0) down; every picture here tiles (its left edge
// continues its right edge, its top its bottom) unless its look says otherwise.
//
// How they reach the screen:
// - Grotte (the cave) has no light floor: each texel is multiplied by the colour baked from the
//   cave's ~30 coloured lights. Paint its three pictures bright and nearly neutral (light grey to
//   warm grey, detail in the relief), so the torches and crystals colour them.
// - Cimetierre, tour, ville and MetaBall are drawn with white vertices: the picture is the light.
//   Paint night into them: deep blues and violets, moonlit edges, darker bases, warm lit windows.
//   They are seen in black fog (ending 5 to 7 units from the eye), so keep detail readable in the
//   mid tones; nothing needs to be lit brighter than it would be at night.
// - The column objects of the cemetery and the cars and statue of the city get an environment map
//   added on top: keep those pictures ("colonne", "voiture", "taxi", "police", "bus", "statue")
//   mid-dark so the addition does not wash out.
// - "fantome" is drawn additively (black is transparent), the rest opaque.
#pragma once

namespace artgen {

struct SceneTexture {
  const char* name;   // file name in the art set
  int width, height;  // pixels
  const char* look;   // what to paint
};

inline constexpr SceneTexture kSceneTextures[] = {
    // Grotte: a winding cave of rock and crystals.
    {"roche.jpg", 256, 256,
     "cave rock wall: light warm-grey rock, layered strata, cracks and lumps in relief, bright overall (the coloured "
     "bake tints it)"},
    {"cristal.jpg", 256, 256,
     "crystal facets: near-white, a faint cyan, sharp angular facets with bright edges and a few dark cracks"},
    {"solgrotte.jpg", 256, 256, "cave floor: wet pebbles, sand and shallow puddles, light grey-beige, bright overall"},

    // Cimetierre: graves, crosses, dead trees, a crypt with six columns, under a moon.
    {"lune.jpg", 256, 256,
     "the full moon: a pale blue-white disc with soft craters filling the middle 60 %, a faint halo, black around "
     "(does not tile)"},
    {"terre.jpg", 256, 256,
     "ground at night: dark blue-green grass tufts and earth, a few dead leaves and pebbles, moonlit speckles"},
    {"tombe.jpg", 256, 256,
     "a tombstone face (does not tile): weathered grey-blue stone slab, an engraved cross in the upper half, lines of "
     "worn lettering, moss at the base, a moonlit top edge, darker towards the bottom"},
    {"pierre.jpg", 256, 256,
     "dressed stone blocks in courses (4 courses a tile), blue-grey, moonlit upper edges of each block, dark mortar, "
     "darker lower in the tile"},
    {"colonne.jpg", 256, 256,
     "a column shaft: dark grey-violet marble with vertical flutes (8 across the tile, u runs around the shaft), faint "
     "veins"},
    {"ecorce.jpg", 256, 256,
     "dead tree bark: dark grey-brown, deep vertical fissures, a cold moonlit side on the left"},
    {"bois.jpg", 256, 256, "old weathered wood: dark brown-grey planks with grain running down the picture, cracks"},
    {"fer.jpg", 256, 256, "wrought iron: black-blue metal with a faint cold sheen, rust spots"},

    // tour: a tall stone tower, inside and out, with stairs and a ghost.
    {"murtour.jpg", 256, 256,
     "tower outer wall: big rough stone blocks (4 courses, 4 blocks a course), blue-grey, moonlight on the upper "
     "edges, darker at the bottom of the tile"},
    {"murint.jpg", 256, 256,
     "tower inner wall: stone blocks lit by torches, warm orange glow in the middle of the tile fading to brown-black "
     "at the top and bottom"},
    {"marche.jpg", 256, 256,
     "a worn stair tread / flagstone: grey stone, a lighter worn middle, dark edges, warm torchlight tint"},
    {"toit.jpg", 256, 256, "roof slates: overlapping dark blue-grey slates in rows, moonlit lower edges"},
    {"fenetre.jpg", 256, 256,
     "an arched window (does not tile): warm yellow-orange glowing panes with dark lead mullions in a pointed arch, "
     "dark stone around the arch"},
    {"porte.jpg", 256, 256,
     "a heavy door (does not tile): dark oak planks with iron bands and studs, a pointed arch top, faint warm light in "
     "the gap at the bottom"},
    {"fantome.jpg", 128, 256,
     "the ghost, drawn additively (does not tile): a pale blue-white hooded figure in a flowing shroud, face a dark "
     "hollow, edges dissolving into mist, on pure black"},

    // ville: a city block at night.
    {"facade1.jpg", 256, 256,
     "office facade: dark concrete, a grid of 4 x 4 windows a tile (one window per floor and bay), about a third lit "
     "warm yellow, the rest dark blue glass with faint reflections"},
    {"facade2.jpg", 256, 256,
     "old brick facade: dark red-brown brick, 3 x 4 tall windows a tile with sills, some lit orange behind curtains, "
     "some dark"},
    {"facade3.jpg", 256, 256,
     "glass tower facade: blue-black glass grid, 4 x 8 panes a tile, cool cyan-white lit offices scattered in rows"},
    {"vitrine.jpg", 256, 256,
     "street-level shops (one storey, tiles along u): lit shop windows and neon signs in pink, cyan and gold over dark "
     "doorways"},
    {"toitville.jpg", 256, 256, "flat roof: dark gravel, vents and a low parapet edge, very dark"},
    {"route.jpg", 256, 256,
     "asphalt street (u across the street, v along it): dark wet asphalt, a dashed white centre line down the middle "
     "(one dash a tile), faint orange reflections of street lamps"},
    {"trottoir.jpg", 256, 256, "pavement: square grey paving slabs, dim, lit in warm pools under lamps"},
    {"voiture.jpg", 256, 256,
     "a car's paint and windows (u along the car, front at u = 1; v from roof at the top to wheels at the bottom): "
     "deep red paint, dark windows in the upper third, a thin chrome line, dark wheels at the bottom"},
    {"taxi.jpg", 256, 256, "a taxi, laid out as voiture.jpg: yellow paint with a checkered band, dark windows"},
    {"police.jpg", 256, 256,
     "a police car, laid out as voiture.jpg: black and white panels, a blue stripe, dark windows"},
    {"bus.jpg", 256, 256,
     "a city bus side, laid out as voiture.jpg: dark green body with a long row of lit windows and passengers' "
     "silhouettes"},
    {"statue.jpg", 256, 256, "weathered statue stone: grey-green stone with dark streaks and lichen"},
    {"metal.jpg", 256, 256, "dark painted metal: near-black green-grey with scratches (lamp posts, street furniture)"},
    {"lampe.jpg", 64, 64, "a street lamp's glass: bright warm white-orange glow, brightest in the middle"},

    // MetaBall: the mirror sphere.
    {"boule.jpg", 256, 256,
     "the mirror sphere's own picture: dark chrome with smooth violet and deep blue bands, a few thin bright lines (u "
     "around the sphere, v pole to pole)"},
};

}  // namespace artgen
