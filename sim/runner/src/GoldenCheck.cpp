/*
 * Checks the unit's screen, or a rectangle of it, against a stored PNG and turns the outcome into
 * a line result. A check cuts the wanted part out of the screen, finds and loads the golden, and
 * describes the mismatch; only a mismatch leads on to rewriting the golden or to a failure with
 * pictures. An empty mismatch text is the sign of success, so one string carries both verdict and
 * message. The run object behind run_ remembers what earlier checks wrote; it may be null, and
 * then nothing is written to disk.
 */
#include "runner/GoldenCheck.h"

#include <unitgraphics/PictureDiff.h>
#include <unitgraphics/PngCodec.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <tuple>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

namespace {

std::string sizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Gives position and size, not two corners: left 10, top 20, right 40, bottom 60 reads "10 20 30
// 40".
std::string boxText(const gfx::Rect& box)
{
    return std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.width()) + " " +
           std::to_string(box.height());
}

// Writes the PNG under a temporary name beside the file and renames it over the file, so that
// an interrupted write never leaves a damaged picture where a good one stood.
bool writeReplacing(const fs::path& file, const gfx::Surface& picture, std::string& error)
{
    // Encoding comes first, so a picture that cannot be encoded leaves the folder and the old file
    // untouched.
    const std::vector<std::uint8_t> bytes = gfx::PngCodec::encode(picture);
    if (bytes.empty()) {
        error = "the picture could not be encoded as PNG";
        return false;
    }
    std::error_code ec;
    // A bare file name has an empty parent, and there is no folder to create for it. A folder that
    // cannot be made shows up below, when the stream fails to open.
    if (!file.parent_path().empty()) {
        fs::create_directories(file.parent_path(), ec);
    }
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system. The process id keeps two processes that write the same picture from sharing one
    // temporary file.
    fs::path temporary = file;
    temporary += ".writing-" + std::to_string(::getpid());
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so the one test after it catches a failed open, a failed
    // write and a disk that filled up at the end.
    out.close();
    if (!out) {
        fs::remove(temporary, ec);
        error = "cannot write " + temporary.string();
        return false;
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The width and height in a PNG file's header. A golden of another size than the picture
// compared is reported from its header alone, never decoded, however large it claims to be.
std::optional<std::pair<int, int>> pngHeaderSize(const fs::path& file)
{
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Eight signature bytes, four of chunk length, the four letters IHDR, then four each for width
    // and height: 24 bytes, with the width at 16 and the height at 20.
    unsigned char header[24];
    std::ifstream in(file, std::ios::binary);
    // A file shorter than the header fails the read, and the short-circuit keeps the unfilled
    // bytes from being compared.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, signature, sizeof signature) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // PNG stores numbers with the highest byte first: 00 00 03 20 gives 3 * 256 + 32 = 800. Each
    // byte is widened to unsigned before the shift, so a high first byte does not run into a sign
    // bit.
    const auto word = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    const std::uint32_t width = word(16);
    const std::uint32_t height = word(20);
    // PNG allows at most 2^31 - 1 in each direction.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

// A relative golden is taken from the scenario file's folder, not the working directory:
// tests/a.txt with ../g/x.png gives g/x.png. Without a scenario file the path stays relative to
// the working directory. Normalising works on the text alone and does not need the file to exist.
fs::path GoldenCheck::goldenPath(const std::string& golden) const
{
    const fs::path path(golden);
    if (path.is_absolute() || !scenarioFile_) {
        return path.lexically_normal();
    }
    return (scenarioFile_->parent_path() / path).lexically_normal();
}

// Gives a place such as menu.txt:12, or line:12 when there is no scenario file. update() stores it
// so that a later conflict can name the check that wrote the golden.
std::string GoldenCheck::where(int line) const
{
    return (scenarioFile_ ? scenarioFile_->string() : std::string("line")) + ":" + std::to_string(line);
}

// The result has three forms: a problem text; a size without a picture, when the golden's size
// differs from the one asked for; or a size with a decoded picture of exactly that size.
// mismatch() and writePictures() depend on telling these apart.
GoldenCheck::Golden GoldenCheck::load(const fs::path& path, int width, int height)
{
    Golden golden;
    std::error_code ec;
    // The status follows links, so a link to a picture counts as a regular file and a dangling
    // link as a missing golden.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        golden.problem = "there is no golden picture " + path.string() + ": run with --update-golden to create it";
        return golden;
    }
    if (!fs::is_regular_file(status)) {
        golden.problem = "the golden picture " + path.string() + " is no file";
        return golden;
    }
    const std::string unreadable =
        "the golden picture " + path.string() + " is no readable PNG (run with --update-golden to write it anew)";
    const std::optional<std::pair<int, int>> size = pngHeaderSize(path);
    if (!size) {
        golden.problem = unreadable;
        return golden;
    }
    std::tie(golden.width, golden.height) = *size;
    // No problem is set here: mismatch() words the size difference itself, from the two numbers
    // just stored.
    if (golden.width != width || golden.height != height) {
        return golden;
    }
    golden.picture = gfx::PngCodec::decodeFile(path);
    // The decoded size is tested again, so that the later comparison does not rest on the header
    // alone.
    if (golden.picture.empty() || golden.picture.width() != width || golden.picture.height() != height) {
        golden.problem = unreadable;
    }
    return golden;
}

// Returns an empty surface and sets the error when the rectangle is empty or reaches past the
// screen. It is refused, not clipped: on a screen 800 wide, x 790 with width 20 would end at 810.
gfx::Surface GoldenCheck::actualPart(const cmd::ExpectScreen& c, std::string& error) const
{
    const gfx::Rect wanted = c.wholeScreen ? screen_.bounds() : gfx::Rect::fromSize(c.x, c.y, c.width, c.height);
    if (wanted.empty() || !screen_.bounds().containsRect(wanted)) {
        error = "the rectangle " + boxText(wanted) + " (X Y W H) is not on the " +
                sizeText(screen_.width(), screen_.height()) + " screen";
        return {};
    }
    gfx::Surface part(wanted.width(), wanted.height());
    for (int y = 0; y < part.height(); ++y) {
        // The source pointer is moved to the rectangle's left edge, so both rows are indexed from
        // 0: with left 100, pixel 0 of the part is pixel 100 of the screen.
        const gfx::Pixel* from = screen_.row(wanted.top + y) + wanted.left;
        gfx::Pixel* to = part.row(y);
        for (int x = 0; x < part.width(); ++x) {
            // What rgbOf returns is what gets compared and what is written as a golden, not the
            // raw screen pixel.
            to[x] = gfx::rgbOf(from[x]);
        }
    }
    return part;
}

// Returns an empty text when the pictures agree within the tolerance. The load problem must be
// looked at first, because the golden's size and picture mean nothing when one is set.
std::string GoldenCheck::mismatch(const gfx::Surface& actual, const Golden& golden, const fs::path& path,
                                  const cmd::ExpectScreen& c)
{
    if (!golden.problem.empty()) {
        return golden.problem;
    }
    const gfx::Surface& expected = golden.picture;
    // This has to come before the comparison: a golden of another size was never decoded, so its
    // picture is empty.
    if (golden.width != actual.width() || golden.height != actual.height()) {
        return "the golden picture " + path.string() + " is " + sizeText(golden.width, golden.height) +
               ", the picture compared is " + sizeText(actual.width(), actual.height());
    }
    const gfx::PictureDiff::Result diff = gfx::PictureDiff::compare(actual, expected);
    // The tolerance is a number of pixels, not a colour distance, and is inclusive: with 5
    // allowed, 5 differing pixels pass and 6 fail. With 0 allowed, not one may differ.
    if (diff.differing <= static_cast<std::int64_t>(c.tolerance)) {
        return {};
    }
    // The box is given on the screen, where `expect pixel` and the inspector find it.
    const gfx::Rect box = c.wholeScreen ? diff.box
                                        : gfx::Rect::fromSize(diff.box.left + c.x, diff.box.top + c.y,
                                                              diff.box.width(), diff.box.height());
    // For a partial check at x 100, a difference at column 5 of the part is reported from x 105.
    return std::to_string(diff.differing) + (diff.differing == 1 ? " pixel differs" : " pixels differ") + " from " +
           path.string() + " (" + std::to_string(c.tolerance) + " allowed), within " + boxText(box) +
           " (x y w h on the screen)";
}

// A part that cannot be taken, or a golden that cannot be written, is an error; a picture that
// differs is a failed check.
LineResult GoldenCheck::run(const cmd::ExpectScreen& c)
{
    std::string error;
    const gfx::Surface actual = actualPart(c, error);
    if (actual.empty()) {
        return LineResult::error(error.empty() ? "the screen could not be read" : error);
    }
    const fs::path path = goldenPath(c.golden);
    const Golden golden = load(path, actual.width(), actual.height());
    const std::string problem = mismatch(actual, golden, path, c);
    if (problem.empty()) {
        return LineResult::done();
    }
    // Updating is considered only after a mismatch, so a golden that is already within the
    // tolerance keeps its old pixels even in an updating run.
    if (run_ != nullptr && run_->updating()) {
        return update(c, path, actual);
    }
    return LineResult::failed(problem + "; " + writePictures(path, actual, golden));
}

// Must only be called with run_ set, as run() makes sure.
LineResult GoldenCheck::update(const cmd::ExpectScreen& c, const fs::path& path, const gfx::Surface& actual)
{
    // Two checks that want different pictures under one golden would each undo the other.
    if (const std::optional<std::string> earlier = run_->writtenBy(path)) {
        // A second check that agrees with the freshly written golden has already passed in run(),
        // because load() reads the new file. Getting here means its pixels differ by more than its
        // tolerance.
        return LineResult::failed(path.string() + " was written by " + *earlier +
                                  " in this run, with other pixels: give each picture its own golden");
    }
    std::string error;
    if (!writeReplacing(path, actual, error)) {
        return LineResult::error("cannot write the golden picture " + path.string() + ": " + error);
    }
    // Recorded only after the write succeeded, so a failed attempt does not count as the golden's
    // writer.
    run_->written(path, where(c.line));
    return LineResult::done("golden updated: " + path.string());
}

// Returns text for the end of the failure message. Trouble with writing is told in that text and
// does not replace the mismatch as the result.
std::string GoldenCheck::writePictures(const fs::path& path, const gfx::Surface& actual, const Golden& golden)
{
    if (run_ == nullptr) {
        return "no pictures written (`unit script` writes them beside its --trace file)";
    }
    const fs::path base = run_->pictureBase(path.stem().string());
    // The ending is appended as text because the base may itself contain a dot: home.2 becomes
    // home.2.actual.png, where replacing the extension would drop the 2.
    const fs::path actualFile = fs::path(base.string() + ".actual.png");
    std::string error;
    if (!writeReplacing(actualFile, actual, error)) {
        return "the actual picture was not written: " + error;
    }
    // A difference can only be painted from two pictures of one size. A missing, unreadable or
    // differently sized golden leaves just the actual picture.
    const bool sameSize = golden.problem.empty() && !golden.picture.empty() &&
                          golden.picture.width() == actual.width() && golden.picture.height() == actual.height();
    if (!sameSize) {
        return "actual: " + actualFile.string();
    }
    const fs::path diffFile = fs::path(base.string() + ".diff.png");
    if (!writeReplacing(diffFile, gfx::PictureDiff::paint(actual, golden.picture), error)) {
        return "actual: " + actualFile.string() + "; the difference picture was not written: " + error;
    }
    return "actual: " + actualFile.string() + ", difference: " + diffFile.string();
}

}  // namespace sim
