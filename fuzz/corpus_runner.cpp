// Runs the number-text fuzz target once over each file of a corpus folder, so
// that CI replays the seeds (and any saved crash) with any compiler, without
// libFuzzer. A failed check aborts, which fails the test.
//
// Usage: fuzz_numtext_corpus_runner <folder or file>...

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

void runFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder or file>...\n", argv[0]);
        return 2;
    }
    bool any = false;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto &entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) {
                    runFile(entry.path());
                    any = true;
                }
        } else if (std::filesystem::is_regular_file(arg)) {
            runFile(arg);
            any = true;
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    // An empty or misplaced corpus must not pass for a clean run.
    if (!any) {
        std::fprintf(stderr, "no corpus files found\n");
        return 2;
    }
    return 0;
}
