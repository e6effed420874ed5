#pragma once

namespace fendrel {

// Makes a screen reader meet every chart view as a chart: its name and its description (which
// its owner keeps telling the figures), and no parts of the scroll area it is drawn in.
// Called by each chart's constructor; installs Qt's factory once.
void UseChartAccessible();

} // namespace fendrel
