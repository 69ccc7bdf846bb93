// Tool-help process snapshots: the real header, and the CE name for closing a snapshot.
#pragma once

#include "ce/DesktopApi.h"
