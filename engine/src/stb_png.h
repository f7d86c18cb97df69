// stb_image as the engine builds it: PNG only, private to the including file, at most 16384 pixels
// a side (pictures over the texture limit are refused from their header before they get here).
// Included by exactly one file of a program (it carries the decoder's implementation); the decoding
// bench includes it too, so it times the very decoder the engine runs.
#pragma once

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop
