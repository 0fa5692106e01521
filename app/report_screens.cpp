#include "app/report_screens.h"

#include "app/report_state.h"

namespace zeb {

// Placeholder until the screens arrive: the run goes straight on to its end wait.
void ShowReportScreens(yoxi::Door&, ReportState&) {}

}  // namespace zeb
