#pragma once

// The unit's application framework: application object, windows, frames, dialogs, message maps
// and drawing wrappers.
#include "CBitmap.h"
#include "CBrush.h"
#include "CClientDC.h"
#include "CDC.h"
#include "CDialog.h"
#include "CFont.h"
#include "CFrameWnd.h"
#include "CGdiObject.h"
#include "CPaintDC.h"
#include "CPoint.h"
#include "CRect.h"
#include "CSize.h"
#include "CWinApp.h"
#include "CWnd.h"
#include "MessageMap.h"
