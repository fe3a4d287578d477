#pragma once

// The help page: a static resource whose list of formats is filled from the format table when the
// page is shown, so it names exactly the formats the program writes.

#include <QString>

namespace moraveen {

// The page's HTML, one table row per format where the page holds <!-- formats -->.
QString HelpPageHtml();

}  // namespace moraveen
