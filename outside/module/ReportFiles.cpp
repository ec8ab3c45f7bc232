/*
 * Writes one ReportTable as HTML, CSV and an xlsx workbook. WriteReportFiles appends each
 * extension of kReportExtensions to the stem and writes the files in that order. Every writer
 * emits the same sequence: title, condition lines, header, rows, closing lines. A write failure
 * throws Exception and stops there, leaving any file already written in place.
 */
#include "outside/module/ReportFiles.h"

#include <xlsxwriter.h>

#include <fstream>
#include <memory>

#include "outside/module/ModuleFolders.h"
#include "platform/Exceptions.h"

namespace ox::module {

namespace {

// A cell is either text or a double. Doubles print through FigureText with two decimals.
std::string CellText(const Cell& cell) {
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  return FigureText(std::get<double>(cell));
}

// Escaping works byte by byte. UTF-8 multi-byte sequences pass unchanged because none of their
// bytes equals these ASCII characters.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string CsvField(const std::string& text) {
  // A field is quoted only when it holds a comma, quote, CR or LF. For example, a"b,c becomes
  // "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text)
    out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return out + "\"";
}

std::ofstream OpenOutput(const std::filesystem::path& path) {
  // Binary mode writes the CRLF line ends exactly as given, and trunc replaces an older report
  // with the same stem.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw Exception("无法写入报表文件：" + path.string());
  return out;
}

void Finish(std::ofstream& out, const std::filesystem::path& path) {
  // The stream is closed before it is tested, so an error while flushing the buffer is also
  // reported.
  out.close();
  if (!out) throw Exception("无法写入报表文件：" + path.string());
}

// Simplified Chinese faces first, so that a browser without a default CJK face still
// shows the texts with the mainland glyph forms.
constexpr const char* kPageStyle =
    "body{font-family:\"Noto Sans CJK SC\",\"WenQuanYi Zen Hei\",sans-serif}"
    "table{border-collapse:collapse}th,td{padding:2px 6px}tr.totals td{font-weight:bold}";

void WriteHtml(const ReportTable& table, const std::filesystem::path& path) {
  std::ofstream out = OpenOutput(path);
  out << "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>"
      << HtmlEscaped(table.title) << "</title>\n<style>" << kPageStyle
      << "</style></head>\n<body>\n<h1>" << HtmlEscaped(table.title) << "</h1>\n";
  for (const std::string& line : table.conditionLines)
    out << "<p class=\"condition\">" << HtmlEscaped(line) << "</p>\n";
  out << "<table border=\"1\">\n<tr>";
  for (const std::string& name : table.header)
    out << "<th>" << HtmlEscaped(name) << "</th>";
  out << "</tr>\n";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // The last row gets the "totals" class, which the page style sets in bold.
    out << (r + 1 == table.rows.size() ? "<tr class=\"totals\">" : "<tr>");
    for (const Cell& cell : table.rows[r]) {
      // Numeric cells are right-aligned.
      out << (std::holds_alternative<double>(cell) ? "<td align=\"right\">" : "<td>")
          << HtmlEscaped(CellText(cell)) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n";
  for (const std::string& line : table.closingLines)
    out << "<p class=\"closing\">" << HtmlEscaped(line) << "</p>\n";
  out << "</body></html>\n";
  Finish(out, path);
}

// Fields are separated by commas and each line ends with CRLF. A single-field line such as the
// title has no comma.
void WriteCsvLine(std::ofstream& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    out << (i == 0 ? "" : ",") << CsvField(fields[i]);
  out << "\r\n";
}

void WriteCsv(const ReportTable& table, const std::filesystem::path& path) {
  std::ofstream out = OpenOutput(path);
  out << "\xEF\xBB\xBF";
  WriteCsvLine(out, {table.title});
  for (const std::string& line : table.conditionLines)
    WriteCsvLine(out, {line});
  WriteCsvLine(out, table.header);
  for (const auto& row : table.rows) {
    std::vector<std::string> fields;
    for (const Cell& cell : row)
      fields.push_back(CellText(cell));
    WriteCsvLine(out, fields);
  }
  for (const std::string& line : table.closingLines)
    WriteCsvLine(out, {line});
  Finish(out, path);
}

void Check(lxw_error error, const std::filesystem::path& path) {
  if (error != LXW_NO_ERROR)
    throw Exception("无法写入报表文件：" + path.string() + " (" + lxw_strerror(error) + ")");
}

void WriteWorkbook(const ReportTable& table, const std::filesystem::path& path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go straight to disk: big reports stay small
  // A null workbook means the file could not be created.
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) throw Exception("无法写入报表文件：" + path.string());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* figure = workbook_add_format(book);
  // Figures are stored as numbers with a "0.00" format, so a spreadsheet can still calculate with
  // them. The CSV holds them as text.
  format_set_num_format(figure, "0.00");
  lxw_row_t r = 0;
  // The title goes on row 0 and each condition line on the next row. The header then takes one
  // row, advanced by the separate ++r below.
  worksheet_write_string(sheet, r++, 0, table.title.c_str(), bold);
  for (const std::string& line : table.conditionLines)
    worksheet_write_string(sheet, r++, 0, line.c_str(), nullptr);
  for (std::size_t c = 0; c < table.header.size(); ++c)
    worksheet_write_string(sheet, r, static_cast<lxw_col_t>(c), table.header[c].c_str(), bold);
  ++r;
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      if (const auto* text = std::get_if<std::string>(&row[c]))
        worksheet_write_string(sheet, r, col, text->c_str(), nullptr);
      else
        worksheet_write_number(sheet, r, col, std::get<double>(row[c]), figure);
    }
    ++r;
  }
  for (const std::string& line : table.closingLines)
    worksheet_write_string(sheet, r++, 0, line.c_str(), nullptr);
  // workbook_close writes the file. Any error is raised with the library's own message appended.
  Check(workbook_close(book), path);
}

}  // namespace

std::vector<std::filesystem::path> WriteReportFiles(const ReportTable& table,
                                                    const std::filesystem::path& stem) {
  std::vector<std::filesystem::path> paths;
  for (const char* extension : kReportExtensions) {
    std::filesystem::path path = stem;
    path += extension;
    paths.push_back(std::move(path));
  }
  // The indexes depend on kReportExtensions being ordered html, csv, xlsx.
  WriteHtml(table, paths[0]);
  WriteCsv(table, paths[1]);
  WriteWorkbook(table, paths[2]);
  return paths;
}

}  // namespace ox::module
