// Compiled into each program with its VELMORA_PROGRAM_VERSION; ReadFileVersion
// reads the section back from the program file.
#ifdef VELMORA_PROGRAM_VERSION
__attribute__((used, section(".velmora_version")))
extern const char velmoraVersionResource[] = "FileVersion=" VELMORA_PROGRAM_VERSION "\n"
                                             "ProductVersion=" VELMORA_PROGRAM_VERSION "\n";
#endif
