/*
 * Closes the descriptor with its owner; a negative one is skipped.
 */
#include "OpenFile.h"

#include <unistd.h>

OpenFile::~OpenFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}
