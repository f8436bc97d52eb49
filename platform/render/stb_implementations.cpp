// The one translation unit that compiles the stb single-header libraries the program uses.
// The rectangle packer comes before the font rasteriser so that the font packer uses it rather
// than its own cut-down stand-in: Dear ImGui's font atlas (the live inspector) packs with the
// font packer and the rectangle packer together, and both must agree on the packer's layout.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
