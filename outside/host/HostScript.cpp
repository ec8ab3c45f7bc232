/*
 * Runs a line-based script against a HostSession and writes one JSON line to `out` for each
 * command. Each line is split by SplitScriptLine, and its first word is looked up in a static
 * table whose entries carry a minimum argument count and a handler. Handlers drive the session, or
 * queue answers into the lookup window and the message-box queue, and may return a JSON object
 * that RunScript stamps with the line number and the command name. Any exception, including the
 * EScriptError raised for bad words or a message box left unanswered, ends the run after one error
 * line.
 */
#include "outside/host/HostScript.h"

#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

namespace ox::host {

namespace {

using Words = std::vector<std::string>;

// minArgs counts the words after the command name and is checked by RunScript before run is
// called, so handlers can index w[1]..w[minArgs] without their own checks.
struct Command {
  std::size_t minArgs;
  std::function<nlohmann::json(HostSession&, const Words&)> run;
};

// Accepts only text that stoi consumes entirely: "12" gives 12, while "12a" and "" raise
// EScriptError.
int Number(const std::string& text) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    // Both invalid_argument and out_of_range land here; clearing `used` makes the check below
    // reject the text.
    used = 0;
  }
  if (used != text.size() || text.empty()) throw EScriptError("not a number: \"" + text + "\"");
  return value;
}

// The last three reports are the application's record vectors, converted to JSON arrays of
// strings.
nlohmann::json Dump(HostSession& session, const std::string& what) {
  if (what == "job") return session.StoredJob();
  if (what == "messages") return session.Messages();
  if (what == "controls") return session.Controls();
  if (what == "events") return session.events();
  if (what == "result") return session.Result();
  if (what == "lookups") return session.application().lookup->requests;
  if (what == "checks") return session.application().check->calls;
  if (what == "help") return session.application().helpTopics;
  throw EScriptError("nothing to dump called \"" + what + "\"");
}

// The scheme pane: "list", "save NAME", "open NAME", "rename OLD NEW", "delete NAME".
nlohmann::json Scheme(HostSession& session, const Words& w) {
  // `count` is compared with the words after "scheme" and its subcommand; "scheme" has minArgs 1,
  // so w.size() is at least 2 and the subtraction cannot wrap.
  const auto needs = [&](std::size_t count) {
    if (w.size() - 2 < count)
      throw EScriptError("\"scheme " + w[1] + "\" needs " + std::to_string(count) + " argument(s)");
  };
  const std::string& what = w[1];
  // "list" answers the names; the other subcommands answer an empty object, which RunScript fills
  // in.
  if (what == "list") return {{"schemes", session.SchemeNames()}};
  if (what == "save") {
    needs(1);
    session.SaveScheme(w[2]);
  } else if (what == "open") {
    needs(1);
    session.OpenScheme(w[2]);
  } else if (what == "rename") {
    needs(2);
    session.RenameScheme(w[2], w[3]);
  } else if (what == "delete") {
    needs(1);
    session.DeleteScheme(w[2]);
  } else {
    throw EScriptError("no scheme command \"" + what + "\"");
  }
  return {};
}

const std::map<std::string, Command>& Commands() {
  // Built once on first use as a function-local static and shared by every RunScript call.
  static const std::map<std::string, Command> commands = {
      {"open",
       {0,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          // Every word after "open" becomes a form parameter; with none, Open uses the session's
          // own user, company and database.
          return {{"result", s.Open({w.begin() + 1, w.end()})}};
        }}},
      {"show",
       {0,
        [](HostSession& s, const Words&) -> nlohmann::json {
          s.SetVisible(true);
          return {};
        }}},
      {"hide",
       {0,
        [](HostSession& s, const Words&) -> nlohmann::json {
          s.SetVisible(false);
          return {};
        }}},
      {"set",
       {2,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.SetText(w[1], w[2]);
          return {};
        }}},
      {"check",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.Check(w[1], true);
          return {};
        }}},
      {"uncheck",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.Check(w[1], false);
          return {};
        }}},
      {"select",
       {2,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.Select(w[1], w[2]);
          return {};
        }}},
      {"answer",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          // Queues a button name for the next message box, so it must come before the command that
          // brings up the box.
          s.boxAnswers.push_back(w[1]);
          return {};
        }}},
      {"focus",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.Focus(w[1]);
          return {};
        }}},
      {"click",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.Click(w[1]);
          return {};
        }}},
      {"key",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          // The optional second word names the control that gets the keys; without it they go to
          // the focused window.
          s.Press(w[1], w.size() > 2 ? w[2] : "");
          return {};
        }}},
      {"choose",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          // Each word after "choose" is one 1-based row position, and the whole list is a single
          // queued choice: "choose 2 4" picks rows 2 and 4 in the next lookup.
          std::vector<int> rows;
          for (std::size_t i = 1; i < w.size(); ++i)
            rows.push_back(Number(w[i]));
          s.application().lookup->choices.push_back(rows);
          return {};
        }}},
      {"phrase",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.application().lookup->phrases.push_back(w[1]);
          return {};
        }}},
      {"day",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          s.application().lookup->days.push_back(w[1]);
          return {};
        }}},
      {"execute",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          // NamedValues reads the words from index 2 on as the named values of the run.
          return {{"result", s.Execute(Number(w[1]), NamedValues(w, 2))}};
        }}},
      {"notify",
       {2,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          return {{"result", s.Notify(Number(w[1]), Number(w[2]), NamedValues(w, 3))}};
        }}},
      {"close",
       {0,
        [](HostSession& s, const Words&) -> nlohmann::json {
          s.Close();
          return {};
        }}},
      {"scheme", {1, Scheme}},
      {"dump",
       {1,
        [](HostSession& s, const Words& w) -> nlohmann::json {
          // The answer is keyed by the dumped name, e.g. {"messages": {...}}.
          return {{w[1], Dump(s, w[1])}};
        }}},
  };
  return commands;
}

}  // namespace

int RunScript(HostSession& session, std::istream& script, std::ostream& out) {
  // A script must answer every box: one left unanswered is noted by the session and turned into an
  // error after its command.
  session.boxAnswerRequired = true;
  std::string line;
  // `number` counts every line read, blank and comment lines included, so an error names the line
  // as it stands in the script.
  for (int number = 1; std::getline(script, line); ++number) {
    try {
      const Words words = SplitScriptLine(line);
      // Blank and comment-only lines produce no output line.
      if (words.empty()) continue;
      const auto found = Commands().find(words[0]);
      if (found == Commands().end()) throw EScriptError("unknown command \"" + words[0] + "\"");
      // `words` holds at least the command name here, so size()-1 cannot wrap.
      if (words.size() - 1 < found->second.minArgs)
        throw EScriptError("\"" + words[0] + "\" needs " + std::to_string(found->second.minArgs) +
                           " argument(s)");
      nlohmann::json answer = found->second.run(session, words);
      // Checked after each command, so the error names the line whose command brought up the box.
      if (const auto box = session.TakeUnansweredBox())
        throw EScriptError("message box \"" + *box + "\" had no queued answer");
      // A null answer becomes an empty object so that line and command can be added.
      if (answer.is_null()) answer = nlohmann::json::object();
      answer["line"] = number;
      answer["command"] = words[0];
      out << answer.dump() << "\n";
    } catch (const std::exception& error) {
      out << nlohmann::json{{"line", number},
                            {"error", "line " + std::to_string(number) + ": " + error.what()}}
                 .dump()
          << "\n";
      // The first failure ends the run; later lines never run.
      return 1;
    }
  }
  return 0;
}

}  // namespace ox::host
