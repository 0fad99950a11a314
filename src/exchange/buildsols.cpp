// Self-orthogonal squares made from small ones, written as square files for the square import:
// the product of two squares, or blocks of relabelled squares placed by their diagonals.

#include "analysis/texthelpers.h"
#include "exchange/importsource.h"
#include "store/textfile.h"

#include <filesystem>

namespace tavrin {

namespace {

using TSquare = std::vector<std::vector<int>>;

// Squares of a size a movement's tables can take.
constexpr int kMaxOrder = MaxKeyNumber;

// Reads the source file's non-empty lines by index. Each accessor reports a missing line or a bad
// number through the file, so the builders below can index freely. It keeps a reference to the
// file, which must outlive it.
class TSquareLines
{
public:
    TSquareLines(const TSourceFile &file)
        : m_file(file)
        , m_lines(file.nonEmptyLines())
    {
        if (m_lines.empty())
            file.failFile("the file holds no line");
    }

    std::size_t count() const { return m_lines.size(); }

    const TSourceLine &line(std::size_t index) const
    {
        if (index >= m_lines.size())
            m_file.failFile("the file has " + std::to_string(m_lines.size()) + " lines; the squares need line " +
                            std::to_string(index + 1));
        return m_lines[index];
    }

    std::vector<std::string> words(std::size_t index) const
    {
        std::vector<std::string> words;
        SplitWords(line(index).text, words);
        return words;
    }

    // Section separators are lines whose first word is exactly "B"; a line with no words is not
    // one.
    bool startsWithB(std::size_t index) const
    {
        const std::vector<std::string> list = words(index);
        return !list.empty() && list.front() == "B";
    }

    // Word `word` of the line as a number held to low..high; the builders pass 1..kMaxOrder for
    // sizes.
    int number(std::size_t index, std::size_t word, int low, int high) const
    {
        return WordNumber(m_file, line(index), words(index), word, low, high);
    }

    // `order` lines of `order` numbers from 1 to `order`, from line `first` on.
    TSquare square(std::size_t first, int order) const
    {
        // Order 0 gives an empty square and reads no line, which BlockForm relies on when there is
        // no second square.
        TSquare square(order, std::vector<int>(order));
        for (int row = 0; row < order; ++row) {
            const std::vector<std::string> list = words(first + row);
            for (int column = 0; column < order; ++column)
                square[row][column] = WordNumber(m_file, line(first + row), list, column, 1, order);
        }
        return square;
    }

    // A section line: exactly `count` labels, each a row of the result.
    std::vector<int> labels(std::size_t index, std::size_t count, int order) const
    {
        const std::vector<std::string> list = words(index);
        // The label count must match the square's size exactly; both fewer and more are refused.
        if (list.size() != count)
            m_file.failLine(line(index).number, "the line has " + std::to_string(list.size()) +
                                                    " labels; the square has " + std::to_string(count));
        std::vector<int> labels;
        for (std::size_t i = 0; i < count; ++i)
            labels.push_back(WordNumber(m_file, line(index), list, i, 1, order));
        return labels;
    }

    const TSourceFile &file() const { return m_file; }

private:
    const TSourceFile &m_file;
    std::vector<TSourceLine> m_lines;
};

// The header line of the written square is twice the order, the order three times, then 0; order
// 10 gives "20 10 10 10 0".
std::string HeaderLine(int order)
{
    const std::string n = std::to_string(order);
    return std::to_string(2 * order) + " " + n + " " + n + " " + n + " 0";
}

// Each value is followed by one space, the last one included.
std::string RowLine(const std::vector<int> &row)
{
    std::string text;
    for (int value : row)
        text += std::to_string(value) + " ";
    return text;
}

TSolsText ProductForm(const TSquareLines &lines)
{
    TSolsText text;
    text.order = lines.number(0, 0, 1, kMaxOrder);
    const int m = lines.number(0, 1, 1, kMaxOrder);
    const int n = lines.number(0, 2, 1, kMaxOrder);
    // The declared order must equal m*n, so m = 2 and n = 5 need 10.
    if (m * n != text.order)
        lines.file().failLine(lines.line(0).number, "the product of squares of order " + std::to_string(m) + " and " +
                                                        std::to_string(n) + " has order " + std::to_string(m * n) +
                                                        ", not " + std::to_string(text.order));
    const TSquare a = lines.square(1, m);
    const TSquare b = lines.square(1 + m, n);
    text.lines.push_back(HeaderLine(text.order));
    for (int rowA = 0; rowA < m; ++rowA) {
        for (int rowB = 0; rowB < n; ++rowB) {
            std::vector<int> row;
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < n; ++j)
                    row.push_back(b[rowB][j] + (a[rowA][i] - 1) * n);
            }
            text.lines.push_back(RowLine(row));
        }
    }
    return text;
}

// The square relabelled by `labels`, placed where its diagonal says.
void PlaceBlock(const TSquare &square, const std::vector<int> &labels, TSquare &result)
{
    // Each entry v of the square becomes labels[v-1], and the block fills the rows and columns
    // named by its relabelled diagonal. With labels {4,6,9}, a diagonal 1,2,3 and square[0][1] =
    // 3, the value 9 goes to result[3][5].
    const std::size_t size = square.size();
    const auto label = [&](std::size_t r, std::size_t c) { return labels[square[r][c] - 1]; };
    for (std::size_t r = 0; r < size; ++r) {
        for (std::size_t c = 0; c < size; ++c)
            result[label(r, r) - 1][label(c, c) - 1] = label(r, c);
    }
}

// Copies a square into the top-left corner of the result; since b is copied after a, b's entries
// stand where the two overlap.
void PlaceCorner(const TSquare &square, TSquare &result)
{
    for (std::size_t r = 0; r < square.size(); ++r) {
        for (std::size_t c = 0; c < square.size(); ++c)
            result[r][c] = square[r][c];
    }
}

TSolsText BlockForm(const TSquareLines &lines)
{
    TSolsText text;
    text.order = lines.number(0, 1, 1, kMaxOrder);
    const int m = lines.number(0, 2, 1, text.order);
    // Without a fourth word n is 0, so no second square and no second section are read.
    const int n = lines.words(0).size() > 3 ? lines.number(0, 3, 0, text.order) : 0;
    const TSquare a = lines.square(1, m);
    const TSquare b = lines.square(1 + m, n);
    std::size_t next = 1 + static_cast<std::size_t>(m) + n;
    if (!lines.startsWithB(next))
        lines.file().failLine(lines.line(next).number, "the line after the squares must begin with \"B\"");
    // Cells that no square or block reaches stay 0.
    TSquare result(text.order, std::vector<int>(text.order, 0));
    PlaceCorner(a, result);
    PlaceCorner(b, result);
    // The first ++next steps past the "B" line. The first square's sections stop at the next "B"
    // line or at the end of the file.
    for (++next; next < lines.count() && !lines.startsWithB(next); ++next)
        PlaceBlock(a, lines.labels(next, m, text.order), result);
    // ++next steps past the second "B" line; if the file ended first, next is past count and
    // nothing is read.
    for (++next; n > 0 && next < lines.count(); ++next)
        PlaceBlock(b, lines.labels(next, n, text.order), result);
    text.lines.push_back(HeaderLine(text.order));
    for (const std::vector<int> &row : result)
        text.lines.push_back(RowLine(row));
    return text;
}

} // namespace

TSolsText BuildSolsText(const TSourceFile &file)
{
    const TSquareLines lines(file);
    const std::vector<std::string> first = lines.words(0);
    // A first word "P" selects the block form; anything else is read as a product.
    return !first.empty() && first.front() == "P" ? BlockForm(lines) : ProductForm(lines);
}

// Writes "<order> orthogonal.txt" in the source's folder (order 12 gives "12 orthogonal.txt") and
// returns that path.
std::string BuildSols(const std::string &path)
{
    const TSourceFile file(path);
    const TSolsText text = BuildSolsText(file);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::string output = (folder / (std::to_string(text.order) + " orthogonal.txt")).string();
    try {
        WriteTextLines(output, std::vector<std::string_view>(text.lines.begin(), text.lines.end()));
    } catch (const std::exception &error) {
        throw EImportError(file.where() + error.what());
    }
    return output;
}

// Each path is built on its own: a failure records its message and the loop goes on to the next
// path.
TSolsOutcome BuildSolsFiles(const std::vector<std::string> &paths)
{
    TSolsOutcome outcome;
    for (const std::string &path : paths) {
        try {
            outcome.written.push_back(BuildSols(path));
        } catch (const std::exception &error) {
            outcome.refused.push_back(error.what());
        }
    }
    return outcome;
}

// The first line counts the written squares ("1 square written", "3 squares written") and is
// followed by each path indented by two spaces. The refused count and its messages appear only
// when some build failed.
std::vector<std::string> TSolsOutcome::Summary() const
{
    std::vector<std::string> lines;
    lines.push_back(std::to_string(written.size()) + (written.size() == 1 ? " square" : " squares") + " written");
    for (const std::string &path : written)
        lines.push_back("  " + path);
    if (!refused.empty())
        lines.push_back(std::to_string(refused.size()) + " refused");
    for (const std::string &message : refused)
        lines.push_back("  " + message);
    return lines;
}

} // namespace tavrin
