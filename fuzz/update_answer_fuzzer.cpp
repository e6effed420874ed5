// What the site answers to the update check, over any bytes: the version-file reader (a
// version is finite in single precision and is what the first line reads as) and the
// redirect rule's address parsing.
#include "NetworkHelpers.h"
#include "UpdateCheck.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr char kSite[] = "https://site.example";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto version = fendrel::VersionOfFile(text)) {
        Check(std::isfinite(*version));
        Check(fendrel::ParseVersion(*fendrel::FirstLineOf(text)) == *version);
    }
    (void)fendrel::IsSameSite(kSite, text);
    (void)fendrel::IsSameSite(text, kSite);
    return 0;
}
