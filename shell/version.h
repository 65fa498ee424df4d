// The program's version text, from the build.
#pragma once
const char* QuillonVersion();
