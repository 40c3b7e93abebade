// The documentation page shown by INFO: drawn in the work area and left
// there; it waits for nothing. Leaves the colour at 7 on 0.
#pragma once

#include "ui/session.h"

namespace debtrix {

void DocumentationPage(Session& session);

}  // namespace debtrix
