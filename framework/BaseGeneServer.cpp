// The option form's way out: the host's objects (system settings, data check, lookup
// window), the application-server connection, and the queries through them.
#include "config/CorvaneINI.h"
#include "framework/BaseGene.h"
#include "lib/LibStrs.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Machine.h"

namespace ox {

namespace {

// An object of the host that may be missing: a call on it answers Empty.
Variant CallOrEmpty(const Variant& object, std::string_view method) {
  // The call passes no arguments. Whatever it throws is swallowed and becomes an Empty Variant, so
  // callers test the result with Assigned instead of catching.
  try {
    return OleCall(object, method, {});
  } catch (const std::exception&) {
    return Variant();
  }
}

// An object counts as present only when its Variant is neither Empty nor Null. The query methods
// below test this before calling into the host.
bool Assigned(const Variant& object) {
  return !object.isEmpty() && !object.isNull();
}

}  // namespace

// Order matters here. HostObject must exist before Counter and Validator are fetched from it, and
// Counter must be set before GetSystemSetting("") can fill the settings cache.
void TfrmBaseGene::ConnectHostObjects() {
  // Outside a DLL build the host object is created when none was supplied. If creation fails it
  // stays Empty, so the fetches below yield Empty objects rather than throwing.
  if (!IsDllBuild() && !Assigned(HostObject)) {
    try {
      HostObject = CreateOleObject("TalvoWorkCenter.Manager");
    } catch (const std::exception&) {
      HostObject = Variant();
    }
  }
  Counter = CallOrEmpty(HostObject, "Com_Counter");
  try {
    std::string ignored;
    // The empty name refills SettingsCache from the Counter. The next call then reads the company
    // title out of that cache.
    GetSystemSetting("", ignored);
    GetSystemSetting("QMX002", CompanyTitle);
  } catch (const std::exception&) {
    // If loading the settings throws, Counter is dropped, so later counter queries answer Empty.
    Counter = Variant();
  }
  Validator = CallOrEmpty(HostObject, "Com_Validator");
}

void TfrmBaseGene::ConnectF2Window() {
  // The flag value 4 asks for the lookup window. Without it F2Window stays unset and LookupData
  // answers Empty.
  if ((F2Flags & 4) != 0) F2Window = CallOrEmpty(HostObject, "Com_F2Window");
}

void TfrmBaseGene::ReadProgramMaster() {
  try {
    Variant row;
    // Mode false means CheckValue. A failed call or a non-array row clears the name and turns
    // logging off.
    if (!ServerQuery("ADMMB", "01", false, row, VarArrayOf({ProgramCode})) || !row.isArray()) {
      ProgramName.clear();
      WantLog = false;
      return;
    }
    // high is the row's upper bound. Under code page "437", a row with bounds 0..7 takes column 7,
    // while one with bounds 0..5 falls back to column 0.
    const int high = VarArrayHighBound(row, 1);
    std::string uiCodePage;
    GetUICodePage(uiCodePage);
    // The English name is column 7, in rows that have it.
    ProgramName = VarToStr(row[high >= 7 && uiCodePage == "437" ? 7 : 0]);
    // Logging is wanted only when column 4 exists and holds exactly "Y".
    WantLog = high >= 4 && VarToStr(row[4]) == "Y";
  } catch (const std::exception&) {
    // On an exception the program code stands in for its name.
    ProgramName = ProgramCode;
    WantLog = false;
  }
}

// Closes the main connection, then reads the configuration and, when no message code is pending,
// points the connection at the configured server. It returns false when codes are pending or
// something throws.
bool TfrmBaseGene::LoadServerAddress() {
  try {
    TSocketConnection* connection = MainMidas();
    if (connection != nullptr) connection->Close();
    const TCorvaneIniC config;
    // Any message code recorded by the time the configuration has been read counts as a failure.
    const bool failed = !MessageCodes().empty();
    if (!failed && connection != nullptr) {
      const Variant& servers = config.FServerList;
      // Only a two-dimensional server list is used: element (0,0) gives the address and (1,0) the
      // port. Otherwise the connection keeps its earlier settings.
      if (servers.isArray() && VarArrayDimCount(servers) == 2) {
        connection->SetAddress(servers(0, 0).asString());
        connection->SetObjectBroker(nullptr);
        connection->SetPort(servers(1, 0).asInteger());
      }
    }
    // Each pending code is shown again before returning false.
    if (failed) {
      // The codes raised so far are said again.
      for (std::string codes = MessageCodes(); !codes.empty();)
        if (const std::string code = CutToken(codes, "; "); !code.empty()) ShowMessageCode(code);
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    AddMessageText(error.what());
    return false;
  }
}

// AppServer is reset first, so any failure leaves it Empty.
bool TfrmBaseGene::ConnectServer() {
  try {
    AppServer = Variant();
    TSocketConnection* connection = MainMidas();
    if (connection == nullptr) return false;
    if (connection->Connected()) connection->Close();
    LocalServer = connection->Address() == "127.0.0.1";
    if (LocalServer) {
      // The server object in this process, by its identifier; no socket.
      const Variant server = CreateOleObject(connection->ServerName());
      connection->SetAppServer(server);
      AppServer = server;
    } else {
      // If Open neither connects nor throws, the method still returns true with AppServer Empty.
      connection->Open();
      if (connection->Connected()) AppServer = connection->AppServer();
    }
    return true;
  } catch (const std::exception& error) {
    AddMessageText(error.what());
    return false;
  }
}

// A named setting is read from SettingsCache only. The empty name instead refills the cache from
// GetSysInfo and leaves value empty.
void TfrmBaseGene::GetSystemSetting(const std::string& name, std::string& value) {
  value.clear();
  if (!name.empty()) {
    value = SettingsCache.Values(name);
  } else if (Assigned(Counter)) {
    try {
      Variant company(CompanyID);
      const Variant info = OleCall(Counter, "GetSysInfo", {ByRef(company)});
      // The info array has row 0 holding names and row 1 holding values, one column per setting,
      // across dimension 2.
      for (int c = VarArrayLowBound(info, 2); c <= VarArrayHighBound(info, 2); ++c)
        SettingsCache.SetValues(info(0, c).asString(), info(1, c).asString());
    } catch (const std::exception&) {
      value.clear();
    }
  }
  const std::string upper = UpperAscii(name);
  if (value.empty() &&
      (upper == "SYS007" || upper == "SYS008" || upper == "SYS009" || upper == "SYS010")) {
    std::string uiCodePage;
    GetUICodePage(uiCodePage);
    // The last character picks the label: '7' gives 0, '8' gives 1, '9' gives 2, and "SYS010" ends
    // in '0', giving 3.
    const int which = upper.back() == '0' ? 3 : upper.back() - '7';
    // The English labels number the inventory categories as the Chinese ones do.
    static const char* const kEnglish[] = {"Inv.Cate.1", "Inv.Cate.2", "Inv.Cate.3", "Inv.Cate.4"};
    static const char* const kChinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三",
                                           "商品分类方式四"};
    value = uiCodePage == "437" ? kEnglish[which] : Gb(kChinese[which]);
    // A built-in label returns here, so it skips the conversion below.
    return;
  }
  // Every other value, including an empty one, passes through the converter when conversion is on.
  if (Converted() && OxConverter() != nullptr)
    value = VarToStr(OxConverter()->ConvertDataString(Variant(value)));
}

bool TfrmBaseGene::ServerQuery(const std::string& prog, const std::string& query, bool mode,
                               Variant& result, Variant params) {
  const TCodeConverter* converter = OxConverter();
  if (converter != nullptr) params = converter->RecoverDataString(params);
  // Without a validator, result is left as it was and false is returned.
  if (!Assigned(Validator)) return false;
  try {
    // Failures setting these two properties are ignored; the query still runs.
    OlePropertySet(Validator, "ProductID", static_cast<std::int32_t>(ProductID));
  } catch (const std::exception&) {
  }
  try {
    // PowerText, built by ApplyPower, is sent as multibyte text in the system ANSI code page.
    OlePropertySet(Validator, "BaseLimited", WideToMultiByte(GetACP(), PowerText));
  } catch (const std::exception&) {
  }
  bool ok = false;
  try {
    // Every argument goes by reference, so the validator writes its answer into result.
    Variant progArg(prog), queryArg(query), database(DbName);
    ok = OleCall(Validator, mode ? "QueryData" : "CheckValue",
                 {ByRef(progArg), ByRef(queryArg), ByRef(database), ByRef(params), ByRef(result)})
             .asBoolean();
  } catch (const std::exception&) {
    // On an exception, false is returned and result is not converted.
    return false;
  }
  if (Converted() && converter != nullptr) result = converter->ConvertDataString(result);
  return ok;
}

bool TfrmBaseGene::CheckValueExists(const Variant& prog, const Variant& query,
                                    const Variant& params, const std::string& kind, int index,
                                    Variant& out) {
  const TWinControl* active = ActiveControl();
  // With focus on the cancel button the check is skipped as a success, and out is left untouched.
  if (active != nullptr && active == btnCancel()) return true;
  Variant row;
  if (Assigned(params)) {
    // An index of -2 selects QueryData; any other index uses CheckValue. With no params nothing is
    // queried and out ends Empty.
    if (!ServerQuery(prog.asString(), query.asString(), index == -2, row, params)) {
      std::string missing;
      // Message I/000008 is appended to an error or warning code. Any other kind shows nothing but
      // still fails.
      LookupMessage("I", "000008", missing);
      if (kind == "E") ShowMessageCode("E;000001;" + missing);
      if (kind == "W") ShowMessageCode("W;000004;" + missing);
      return false;
    }
  }
  out = Variant();
  if (!Assigned(row)) return true;
  // An index inside the row's bounds picks that element. A non-array row or an out-of-range index
  // such as -1 yields the whole row.
  if (!row.isArray() || index < VarArrayLowBound(row, 1) || index > VarArrayHighBound(row, 1))
    out = row;
  else
    out = row[index];
  return true;
}

void TfrmBaseGene::LookupData(const std::string& prog, const std::string& query,
                              const Variant& params, const std::string& extra, bool multiSelect,
                              Variant& data) {
  if (!Assigned(F2Window)) {
    data = Variant();
    return;
  }
  const TCodeConverter* converter = OxConverter();
  const auto recover = [converter](const Variant& v) {
    return converter != nullptr ? converter->RecoverDataString(v) : v;
  };
  // Nineteen slots, bounds 0 to 18. Their meaning is fixed by the order of values, which the loop
  // copies one by one.
  Variant request = VarArrayCreate({0, 18});
  const Variant values[] = {prog,
                            query,
                            recover(params),
                            multiSelect,
                            recover(Variant(extra)),
                            CompanyID,
                            DbName,
                            static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(Handle())),
                            1,
                            false,
                            static_cast<std::int32_t>(ProductID),
                            "",
                            "",
                            "",
                            WideToMultiByte(GetACP(), PowerText),
                            PowerFlag8,
                            PowerFlag7,
                            HostObject,
                            UserID};
  for (int i = 0; i <= 18; ++i)
    request[i] = values[i];
  try {
    data = OleCall(F2Window, "F2GetData", {request});
  } catch (const std::exception&) {
    data = Variant();
    return;
  }
  // Conversion is skipped when the call threw, because that path returned above.
  if (Converted() && converter != nullptr) data = converter->ConvertDataString(data);
}

void TfrmBaseGene::ApplyPower(const Variant& reply) {
  const auto element = [&reply](int index) {
    return reply.isArray() && index >= VarArrayLowBound(reply, 1) &&
                   index <= VarArrayHighBound(reply, 1)
               ? reply[index]
               : Variant();
  };
  // [1] "t1,t2,t3,t4,t5,t6"; t4 holds the power letters.
  const std::string fields = VarToStr(element(1));
  PowerFields.clear();
  // PowerFields always ends with six entries, so PowerFields[3] exists even when the text is
  // short.
  for (int i = 1; i <= 6; ++i)
    PowerFields.push_back(GetToken(fields, ",", i));
  const std::string& t4 = PowerFields[3];
  // A flag is cleared only when that letter of t4 is exactly 'N'. For "YYYYYYNY", PowerFlag7 is
  // false and PowerFlag8 is true; a shorter t4 leaves both set.
  PowerFlag7 = t4.size() < 7 || t4[6] != 'N';
  PowerFlag8 = t4.size() < 8 || t4[7] != 'N';
  PowerPart2 = VarToStr(element(2));
  PowerPart3 = VarToStr(element(3));
  // [4] and the items of [5] = [n, item1, ..., itemn], each followed by #3.
  std::u16string text = element(4).asWide() + u'\x03';
  const Variant items = element(5);
  if (items.isArray()) {
    const int low = VarArrayLowBound(items, 1);
    for (int i = low; i <= VarArrayHighBound(items, 1); ++i)
      text += items[i].asWide() + u'\x03';
  }
  // ServerQuery sends this text as BaseLimited, and LookupData puts it in slot 14.
  PowerText = text;
  // The hook runs only after every power field has been set.
  PowerLoaded();
}

void TfrmBaseGene::GetCounterData(const std::string& name, const Variant& params, Variant& result) {
  result = Variant();
  if (!Assigned(Counter)) return;
  // A copy is needed because the argument is passed by reference.
  Variant paramsArg = params;
  try {
    result = OleCall(Counter, "GetCounter",
                     {UpperAscii(name), ByRef(paramsArg), VarArrayOf({CompanyID, DbName})});
  } catch (const std::exception&) {
    // The host's failure is no answer, as with its other objects.
    result = Variant();
    return;
  }
  // Conversion happens only on success; the catch returned earlier.
  if (Converted() && OxConverter() != nullptr) result = OxConverter()->ConvertDataString(result);
}

}  // namespace ox
