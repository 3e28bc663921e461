/*
 * Turns a list of title records into the lines of an HTML page and writes them to disk.
 * BuildExportPage assembles the head, one block per record and the footer into a vector of lines,
 * taking the per-platform texts that ExportTexts looks up. WriteExportFile then joins those lines
 * with CR LF and hands the bytes to WriteOutputFile, which replaces the target file atomically or
 * throws TCreateFileError.
 */
#include "output/export_page.h"

#include <algorithm>
#include <array>

#include "store/atomic_file.h"
#include "store/errors.h"
#include "store/web_sites.h"

namespace {

// One entry per platform, searched by ExportTexts on the Platform field; any platform passed there
// needs a row here, because the found position is dereferenced as it is.
constexpr std::array<TExportTexts, 6> ExportTextsTable = {{
    {TPlatform::plDreamcast, "Juegos de Dreamcast", "LISTA DE JUEGOS DE DREAMCAST", " juegos",
     "\xA1Lista de Dreamcast exportada correctamente!."},
    {TPlatform::plDvd, "Peliculas de DVD ", "LISTA DE PELICULAS DE DVD", " peliculas",
     "\xA1Lista de Dvd exportada correctamente!."},
    {TPlatform::plPcGames, "Juegos de PC", "LISTA DE JUEGOS DE PC", " juegos",
     "\xA1Lista de Juegos de PC exportada correctamente!."},
    {TPlatform::plMusic, "Cd\xB4s de Musica ", "LISTA DE CD\xB4s DE MUSICA", " Cd\xB4s de musica",
     "\xA1Lista de Cd\xB4s de Musica exportada correctamente!."},
    {TPlatform::plPlayStation, "Juegos de Playstation", "LISTA DE JUEGOS DE PLAYSTATION", " juegos",
     "\xA1Lista de Playstation exportada correctamente!."},
    {TPlatform::plPcPrograms, "Programas de PC ", "LISTA DE PROGRAMAS DE PC", " programas",
     "\xA1Lista de Programas de PC exportada correctamente!."},
}};

// Six headers, one for each record field AppendRow writes and in the same order, so each header
// sits above its column; a new field needs a new header here too.
constexpr std::array<std::string_view, 6> ColumnHeaders = {
    "Nombre", "N\xBA de Cd\xB4s", "Minutos de Cd", "Parche", "Formato de Color", "Otros "};

// Stored names and values may hold markup characters; the page must show
// them as text, never run them.
std::string EscapeHtml(std::string_view text) {
    std::string escaped;
    // Only a lower bound: each escaped character adds up to five bytes, and the string grows past
    // this as needed.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Joins the parts with no separator, so to_string results, escaped values and fixed string_views
// can be mixed in one page line.
std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (const std::string_view part : parts) {
        line += part;
    }
    return line;
}

// Emits exactly 17 lines: 10 fixed and title lines, one cell per header and the closing row tag.
// The count is written in decimal before CountWord, so 3 rows with " juegos" give "Hay 3 juegos".
void AppendHead(std::vector<std::string>& lines, const TExportTexts& texts, std::size_t count) {
    lines.emplace_back("<html><head>");
    lines.emplace_back(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    lines.emplace_back("<meta name=\"GENERATOR\" content=\"Discotario\">");
    lines.push_back(Concat({"<title>", texts.PageTitle, "</title></head>"}));
    lines.emplace_back("<body bgcolor=\"#E99C56\">");
    lines.push_back(
        Concat({"<p align=\"center\"><font color=\"#FF0000\" size=\"5\" "
                "face=\"Arial\"><strong>",
                texts.Heading, "</strong></font></p>"}));
    lines.push_back(
        Concat({"<b><center>Hay ", std::to_string(count), texts.CountWord, "</center></b><br>"}));
    lines.emplace_back("<div align=\"center\"><center>");
    lines.emplace_back("<table border=\"1\" cellspacing=\"1\">");
    lines.emplace_back("<tr>");
    for (const std::string_view header : ColumnHeaders) {
        lines.push_back(
            Concat({"<td bgcolor=\"#008080\"><font color=\"#000000\" size=\"2\" "
                    "face=\"Arial\"><strong>",
                    header, "</strong></font></td>"}));
    }
    lines.emplace_back("</tr>");
}

// Emits 8 lines per record: the row tag, six cells in header order and the closing tag. Only the
// record values are escaped, never the fixed markup.
void AppendRow(std::vector<std::string>& lines, const TTitleRecord& row) {
    lines.emplace_back("<tr>");
    for (const std::string* value :
         {&row.Name, &row.CdCount, &row.CdMinutes, &row.Crack, &row.ColourFormat, &row.Others}) {
        lines.push_back(
            Concat({"<td><font color=\"#000000\">", EscapeHtml(*value), "</font></td>"}));
    }
    lines.emplace_back("</tr>");
}

// Emits exactly 6 lines; together with the 17 head lines these make the 23 fixed lines that
// BuildExportPage reserves.
void AppendFoot(std::vector<std::string>& lines) {
    lines.emplace_back("</table></center></div>");
    lines.emplace_back("<p align=\"center\">");
    lines.emplace_back("<p align=\"center\">Lista generada por El Discotario.<br>");
    // The anchor tag is split here: this line ends with "<a" and the next begins with "href=". The
    // CR LF written between them serves as the space between the tag name and its attribute.
    lines.push_back(Concat({"<a href=\"", MakerSiteAddress, "\">", MakerLinkText, "</a> y <a"}));
    lines.push_back(
        Concat({"href=\"", IdeaAuthorSiteAddress, "\">", IdeaAuthorLinkText, "</a><br>"}));
    lines.emplace_back("</p></body></html>");
}

}  // namespace

// A linear search over the six table rows; the returned reference points into the static table and
// stays valid.
const TExportTexts& ExportTexts(TPlatform platform) {
    return *std::find_if(ExportTextsTable.begin(), ExportTextsTable.end(),
                         [platform](const TExportTexts& row) { return row.Platform == platform; });
}

std::vector<std::string> BuildExportPage(const TExportTexts& texts,
                                         const std::vector<TTitleRecord>& rows) {
    std::vector<std::string> lines;
    // 8 lines per row plus 23 fixed ones, which is exactly what the page produces; 3 rows reserve
    // 47.
    lines.reserve(8 * rows.size() + 23);
    AppendHead(lines, texts, rows.size());
    for (const TTitleRecord& row : rows) {
        AppendRow(lines, row);
    }
    AppendFoot(lines);
    return lines;
}

void WriteExportFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        // Every line ends with CR LF, including the last one; an empty list of lines writes an
        // empty file.
        bytes += "\r\n";
    }
    WriteOutputFile(path, bytes);
}

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    // The file is written whole or left as it was, and a failure is reported with the path it was
    // given.
    if (!ReplaceFileAtomically(path, bytes)) {
        throw TCreateFileError(path);
    }
}
