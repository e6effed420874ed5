#include "TvteCustomWriter.h"

namespace fendrel {

void TvteCustomWriter::Save(const TvteXLSWorkbook& /*workbook*/, const std::string& /*fileName*/) { }

} // namespace fendrel
