#include "QtTestApplication.h"

// Linked into test programs whose widgets need nothing but a plain application object.
[[maybe_unused]] const auto* const kQtTestApplication = fendrel::test::UseQtTestApplication();
