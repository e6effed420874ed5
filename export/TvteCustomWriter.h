#pragma once

#include <string>

namespace fendrel {

class TvteXLSWorkbook;

// The base of the writers: one Save per file. This one writes nothing.
class TvteCustomWriter {
public:
    TvteCustomWriter() = default;
    TvteCustomWriter(const TvteCustomWriter&) = delete;
    TvteCustomWriter& operator=(const TvteCustomWriter&) = delete;
    virtual ~TvteCustomWriter() = default;

    // Throws fendrel::Error with the user's message when the file cannot be written.
    virtual void Save(const TvteXLSWorkbook& workbook, const std::string& fileName);
};

} // namespace fendrel
