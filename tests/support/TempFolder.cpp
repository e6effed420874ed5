/*
 * Creates and removes the uniquely named temporary folder that TempFolder wraps.
 */
#include "TempFolder.h"

#include <stdexcept>
#include <stdlib.h>
#include <vector>

namespace fendrel::test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fendrel-test-XXXXXX").string();
    // mkdtemp rewrites the X in place and needs a writable, NUL-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder under " + pattern);
    path_ = name.data();
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Owner permissions are restored so remove_all can descend; errors are ignored so the
    // destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace fendrel::test
