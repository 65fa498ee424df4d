/*
 * Hands out the version text that the build defines as QUILLON_VERSION_STRING.
 */
#include "shell/version.h"

const char* QuillonVersion() { return QUILLON_VERSION_STRING; }
