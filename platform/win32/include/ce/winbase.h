// On desktop Windows every part of the API comes from one set of real headers.
#pragma once

#include "ce/DesktopApi.h"
