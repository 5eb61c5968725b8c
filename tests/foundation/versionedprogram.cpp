// A program file that carries a version; prints what it reads of itself.
#include "foundation/fileversion.h"

#include <cstdio>

int main()
{
    std::printf("%s|%s\n", ReadFileVersion().toUtf8().constData(),
                ReadNumericFileVersion().toUtf8().constData());
    return 0;
}
