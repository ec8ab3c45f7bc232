/*
 * Builds the automation objects the plug-in reaches through the host application object. Each
 * object registers named methods or properties whose lambdas answer from the sample database.
 * HostApplication creates SystemSettings, DataCheck and LookupWindow and hands the same shared
 * instances out from its Com_ methods. The lambdas hold the database by reference, so it must
 * outlive every object. Incoming Variants are read as UTF-8 through Utf8, outgoing texts are
 * widened, and row lists are packed into zero-based arrays by ArrayOf. Each object appends what it
 * was asked to its public record vectors, and LookupWindow pops the choices, phrases and days the
 * driver queued.
 */
#include "outside/host/HostObjects.h"

#include "outside/host/ServerJobs.h"
#include "platform/CodePage.h"

namespace ox::host {

namespace {

// Text variants go through their wide form, so non-ASCII text arrives as UTF-8; any other variant
// takes VarToStr's conversion.
std::string Utf8(const Variant& value) {
  return value.isText() ? WideToUtf8(value.asWide()) : VarToStr(value);
}

// The parameters of a request as one text: "a|b|c".
std::string JoinParams(const Variant& params) {
  // A scalar stands for itself, so a single value yields no separator.
  if (!params.isArray()) return Utf8(params);
  std::string text;
  // The bounds are read from the array itself, so any lower bound joins the same way; e.g. ["A",
  // 5] gives "A|5".
  for (int i = VarArrayLowBound(params, 1); i <= VarArrayHighBound(params, 1); ++i)
    text += (i == VarArrayLowBound(params, 1) ? "" : "|") + Utf8(params[i]);
  return text;
}

// Each row becomes a list of column texts for the Chooser; a row that is not an array is shown as
// one column.
LookupWindow::Rows RowTexts(const std::vector<Variant>& rows) {
  LookupWindow::Rows texts;
  for (const Variant& row : rows) {
    std::vector<std::string>& columns = texts.emplace_back();
    if (!row.isArray()) {
      columns.push_back(Utf8(row));
      continue;
    }
    for (int i = VarArrayLowBound(row, 1); i <= VarArrayHighBound(row, 1); ++i)
      columns.push_back(Utf8(row[i]));
  }
  return texts;
}

Variant ArrayOf(const std::vector<Variant>& rows) {
  // The array runs from 0 to size-1, so each row keeps its vector position.
  Variant array = VarArrayCreate({0, static_cast<int>(rows.size()) - 1});
  for (std::size_t i = 0; i < rows.size(); ++i)
    array[static_cast<int>(i)] = rows[i];
  return array;
}

// The rows of a data check: "GENES" "01" [name, user, program] is the stored scheme's
// row [name, user, program]; the other checks are named queries of the sample data.
bool CheckRows(const SampleDatabase& data, const std::filesystem::path& serverConfig,
               const std::string& prog, const std::string& query, const Variant& params,
               std::vector<Variant>& rows) {
  // Only the pair GENES/01 is answered from the scheme store; every other pair is a named query of
  // the sample data, which fills `rows` itself.
  if (prog != "GENES" || query != "01") return data.Query(prog, query, params, rows);
  const auto scheme = StoredScheme(serverConfig, params);
  // No scheme means the check answers false without adding a row.
  if (!scheme) return false;
  // One row of three wide texts: the scheme's first three fields, in order.
  rows.push_back(
      VarArrayOf({Utf8ToWide((*scheme)[0]), Utf8ToWide((*scheme)[1]), Utf8ToWide((*scheme)[2])}));
  return true;
}

}  // namespace

SystemSettings::SystemSettings(const SampleDatabase& data) {
  // Answers a two-row table: row 0 holds the setting names and row 1 their values, with the second
  // index running over the settings; two settings give bounds [0..1, 0..1].
  AddMethod("GetSysInfo", 1, [&data](std::span<Variant> args) {
    const auto settings = data.Settings(Utf8(args[0]));
    Variant table = VarArrayCreate({0, 1, 0, static_cast<int>(settings.size()) - 1});
    for (std::size_t i = 0; i < settings.size(); ++i) {
      table(0, static_cast<int>(i)) = Utf8ToWide(settings[i].first);
      table(1, static_cast<int>(i)) = Utf8ToWide(settings[i].second);
    }
    return table;
  });
  // "SIMPLESQL": Params = [program, query, parameters...] of the catalogue.
  AddMethod("GetCounter", 3, [&data](std::span<Variant> args) {
    const Variant& params = args[1];
    // Anything but a SIMPLESQL request whose array has a high bound of at least 1 (program and
    // query when zero-based) gets an empty Variant.
    if (Utf8(args[0]) != "SIMPLESQL" || !params.isArray() || VarArrayHighBound(params, 1) < 1)
      return Variant();
    const int low = VarArrayLowBound(params, 1);
    std::vector<Variant> bound;
    // The items after program and query become the query's parameters, re-packed zero-based
    // whatever the incoming lower bound; ["P", "Q", 7, "x"] runs query Q of program P with [7,
    // "x"].
    for (int i = low + 2; i <= VarArrayHighBound(params, 1); ++i)
      bound.push_back(params[i]);
    std::vector<Variant> rows;
    // A failed query gives an empty Variant; a successful query with no rows gives an empty array.
    if (!data.Query(Utf8(params[low]), Utf8(params[low + 1]), ArrayOf(bound), rows))
      return Variant();
    return ArrayOf(rows);
  });
}

DataCheck::DataCheck(const SampleDatabase& data, std::filesystem::path serverConfig) {
  // ProductID and BaseLimited can be read and written without effect: the getter answers an empty
  // Variant and the setter drops the value.
  AddProperty(
      "ProductID", [] { return Variant(); }, [](const Variant&) {});
  AddProperty(
      "BaseLimited", [] { return Variant(); }, [](const Variant&) {});
  // One lambda body serves both methods; `all` decides whether the fifth argument gets every row
  // or only the first.
  for (const bool all : {true, false}) {
    AddMethod(all ? "QueryData" : "CheckValue", 5,
              [this, &data, serverConfig, all](std::span<Variant> args) {
                // Recorded before the query runs, so checks that fail or find nothing are listed
                // too.
                calls.push_back(Utf8(args[0]) + ";" + Utf8(args[1]) + ";" + JoinParams(args[3]));
                std::vector<Variant> rows;
                if (!CheckRows(data, serverConfig, Utf8(args[0]), Utf8(args[1]), args[3], rows) ||
                    rows.empty())
                  return Variant(false);
                // The rows go back through args[4]; the return value only tells whether any row
                // matched.
                args[4] = all ? ArrayOf(rows) : rows.front();
                return Variant(true);
              });
  }
}

LookupWindow::LookupWindow(const SampleDatabase& data) {
  AddMethod("F2GetData", 1, [this, &data](std::span<Variant> args) {
    const Variant& request = args[0];
    // A request needs items up to index 3: program, query, parameters and the multi flag.
    if (!request.isArray() || VarArrayHighBound(request, 1) < 3) return Variant();
    const bool multi = request[3].asBoolean();
    // Recorded before any answer, so lookups the person closed without a choice are listed as
    // well.
    requests.push_back(Utf8(request[0]) + ";" + Utf8(request[1]) + ";" + JoinParams(request[2]) +
                       (multi ? ";multi" : ";single"));
    std::vector<Variant> rows;
    // With nothing queued and no Chooser, the window counts as closed without a choice; a failed
    // query gives the same empty answer.
    if ((choices.empty() && !person) ||
        !data.Query(Utf8(request[0]), Utf8(request[1]), request[2], rows))
      return Variant();
    std::vector<int> chosen;
    // A queued choice wins over the Chooser, and each F2GetData call consumes one queued entry.
    if (choices.empty()) {
      chosen = person(Utf8(request[1]), RowTexts(rows), multi);
    } else {
      chosen = std::move(choices.front());
      choices.pop_front();
    }
    // A single-choice lookup keeps only the first position picked.
    if (!multi && chosen.size() > 1) chosen.resize(1);
    std::vector<Variant> answer;
    // Positions are 1-based and out-of-range ones are dropped; with three rows, the choice {0, 2,
    // 5} answers only the second row.
    for (int position : chosen)
      if (position >= 1 && position <= static_cast<int>(rows.size()))
        answer.push_back(rows[static_cast<std::size_t>(position - 1)]);
    // Nothing picked, or nothing in range, answers an empty Variant, as a closed window does.
    return answer.empty() ? Variant() : ArrayOf(answer);
  });
  AddMethod("GetPhrase", 3, [this](std::span<Variant>) {
    // The arguments are ignored; each call pops the next queued phrase, and an empty queue answers
    // empty wide text.
    if (phrases.empty()) return Variant(u"");
    Variant phrase(Utf8ToWide(phrases.front()));
    phrases.pop_front();
    return phrase;
  });
  AddMethod("ShowInputDay", 1, [this](std::span<Variant>) {
    // As GetPhrase: each call pops the next queued day, or answers empty wide text.
    if (days.empty()) return Variant(u"");
    Variant day(Utf8ToWide(days.front()));
    days.pop_front();
    return day;
  });
}

// The three sub-objects are created once here, so every Com_ call hands out the same instance and
// its records keep growing across calls.
HostApplication::HostApplication(const SampleDatabase& data, std::string language,
                                 std::filesystem::path serverConfig)
    : settings(std::make_shared<SystemSettings>(data)),
      check(std::make_shared<DataCheck>(data, std::move(serverConfig))),
      lookup(std::make_shared<LookupWindow>(data)) {
  AddMethod("GetMessage", 2, [this, &data, language](std::span<Variant> args) {
    AskedMessage message{Utf8(args[0]), Utf8(args[1]), ""};
    message.text = data.Message(message.type, message.id, language);
    // A message missing from the database is shown as "type;id", so the form still gets a text and
    // the record shows which message was lacking.
    if (message.text.empty()) message.text = message.type + ";" + message.id;
    asked.push_back(message);
    return Variant(Utf8ToWide(message.text));
  });
  AddMethod("VersionType", 0, [](std::span<Variant>) { return Variant(1); });
  AddMethod("ProductID", 0, [](std::span<Variant>) { return Variant(3); });
  // Each call wraps the shared object in a new dispatch pointer; the session reads the records
  // through the shared members.
  AddMethod("Com_Counter", 0,
            [this](std::span<Variant>) { return Variant(DispatchPtr(settings)); });
  AddMethod("Com_Validator", 0, [this](std::span<Variant>) { return Variant(DispatchPtr(check)); });
  AddMethod("Com_F2Window", 0, [this](std::span<Variant>) { return Variant(DispatchPtr(lookup)); });
  AddMethod("CallHelp", 1, [this](std::span<Variant> args) {
    // Records the help request's parameters joined by JoinParams.
    helpTopics.push_back(JoinParams(args[0]));
    return Variant();
  });
  // The server copy of a module file: "name;version;size;modified", empty when unknown.
  AddMethod("GetFileList", 1, [&data](std::span<Variant> args) {
    // Only the first item of an array argument names the module; any other argument asks for the
    // empty name.
    const std::string name = args[0].isArray() ? Utf8(args[0][VarArrayLowBound(args[0], 1)]) : "";
    // The name is bound as ?1 and lower-cased by SQL lower(), so the case the plug-in passes does
    // not matter as long as the stored names are lower case.
    const auto found = data.Column(
        "SELECT name || ';' || version || ';' || size || ';' || modified FROM module_files "
        "WHERE name = lower(?1)",
        {name});
    // Only the first matching row is answered; no match gives empty text.
    return Variant(Utf8ToWide(found.empty() ? "" : found.front()));
  });
}

}  // namespace ox::host
