#pragma once

#include <QString>

namespace fendrel {

// Whether the web engine can start in this process. The engine ends the whole process
// when it cannot (as root with its sandbox on, without its resources or its helper
// program), so the panes ask here first and show a notice instead.
class PaneEngine {
public:
    // Empty when the engine may start; otherwise the sentence the panes show.
    static QString WhyUnavailable();

    static QString RunsAsRootNotice();
    static QString IncompleteNotice();
    static QString NotLoadedNotice();
    static QString CrashedNotice();

private:
    static bool SandboxTurnedOff();
    static bool HasResources();
    static bool HasHelperProgram();
};

} // namespace fendrel
