// Writes 65,536 rows of 8 text or number cells as the peers do (building the workbook and
// saving it) and prints the seconds taken, for bench/export/peers.sh.
//
// usage: excel_peer_writer text|number FILE

#include "ExcelBenchWorkbooks.h"

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    using namespace fendrel::bench;
    if (argc != 3 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "number") != 0)) {
        std::fprintf(stderr, "usage: excel_peer_writer text|number FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto book = MakeWorkbook(std::strcmp(argv[1], "text") == 0 ? CellKind::Text : CellKind::Number, 1);
    book->SaveAsXLSToFile(argv[2]);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", elapsed.count());
    return 0;
}
