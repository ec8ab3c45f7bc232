// The option form's share of the job and its submission: header entries 9 to 12 (the
// job kind of a periodic job, the run mode, the moment to run, the recipients), the
// period and dynamic-field arrays of a periodic job, and handing the job to the
// application server.
#include <cstdio>
#include <string>

#include "controls/OxSpin.h"
#include "framework/BaseOpt.h"
#include "lib/LibStrs.h"
#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "ui/CheckBox.h"
#include "ui/RadioButton.h"

namespace ox {

namespace {

// The code page the server reads the job's narrow texts in.
constexpr int kJobCodePage = 936;

const std::string kFieldSep(1, '\x03');

int SpinValue(const TWinControl& spin) {
  std::int64_t value = 0;
  if (!TryStrToInt64(TrimText(spin.Text()), value) || value < 0 || value > 59)
    throw EConvertError("'" + spin.Text() + "' is not a time part");
  return static_cast<int>(value);
}

}  // namespace

// ---- header entries ----------------------------------------------------------------------

// The date and time the job runs at with run mode 2; false when the fields do not make
// one. The date is a value, so no date format of the process comes into play.
bool TfrmBaseOpt::MomentToRun(Variant& moment) {
  TDateTime date = 0;
  if (Periodic()) {
    BuildPeriodParams();
    FirstRunDate = ScheduleDate();
    edHour()->SetText(FsePeriodHour->Text());
    edMin()->SetText(FsePeriodMin->Text());
    edSec()->SetText("00");
    if (HourlyCycle()) return true;  // runs from now on
    date = TransDateIn(FirstRunDate);
  } else {
    std::string separator;
    GetDateSeparator(separator);
    date = StringToDate(edDate()->Text(), GetDateFormat(), separator);
  }
  TDateTime time = 0;
  if (date == 0 ||
      !TryEncodeTime(SpinValue(*edHour()), SpinValue(*edMin()), SpinValue(*edSec()), 0, time))
    return false;
  moment = Variant::FromDate(date + time);
  return true;
}

bool TfrmBaseOpt::GetJobHeader(Variant& header, int count) {
  if (!TfrmBaseGene::GetJobHeader(header, count)) return false;
  if (Periodic()) header[9] = LowerAscii(JobKind);
  header[11] = Variant::FromDate(Now());
  header[10] = RunMode();
  if (RunMode() == 2) {
    Variant moment = header[11];
    bool made = false;
    try {
      made = MomentToRun(moment);
    } catch (const std::exception&) {
      made = false;
    }
    if (!made) {
      header[10] = 0;
      std::string date, time;
      LookupMessage("I", "000009", date);
      LookupMessage("I", "000010", time);
      ShowMessageCode("E;000005;" + date + ";" + time);
      return false;
    }
    header[11] = moment;
  }
  header[12] = chkNotify()->Checked() ? NotifyRecipients : std::string();
  return true;
}

// ---- the periodic arrays -----------------------------------------------------------------------

Variant TfrmBaseOpt::PeriodArray() {
  const std::string start = NormalizeDate(meStartDate()->Text());
  Variant range;
  if (FrbCycleRang_2->Checked())
    range = VarArrayOf({start, 1, FmeCycleRang_2->Text()});
  else if (FrbCycleRang_3->Checked())
    range = VarArrayOf({start, 2, NormalizeDate(meEndDate()->Text())});
  else
    range = VarArrayOf({start, 0});
  char time[16];
  std::snprintf(time, sizeof time, "%.2d:%.2d", FsePeriodHour->Value(), FsePeriodMin->Value());
  return VarArrayOf({"Y", std::string(time), CyclePattern, range});
}

Variant TfrmBaseOpt::DynamicFieldArray(const Variant& descs) const {
  const int count = DynamicFieldList.Count();
  Variant array = VarArrayCreate({0, count});
  array[0] = count;
  for (int i = 0; i < count; ++i) {
    std::string entry = DynamicFieldList.Strings(i);
    const std::string control = GetToken(entry, kFieldSep, 2);
    for (int d = VarArrayLowBound(descs, 1); d <= VarArrayHighBound(descs, 1); ++d) {
      const Variant& desc = descs[d];
      if (desc.isArray() && VarArrayHighBound(desc, 1) >= 1 && VarToStr(desc[1]) == control)
        entry += kFieldSep + std::to_string(d);
    }
    array[i + 1] = entry;
  }
  return array;
}

bool TfrmBaseOpt::BuildJobParams() {
  if (!TfrmBaseGene::BuildJobParams()) return false;
  if (!Periodic()) return true;
  // The start date may have moved past the end date after the end date was checked.
  if (!CheckEndDate()) return false;
  try {
    const Variant period = PeriodArray();
    const Variant dynamic = DynamicFieldArray(JobParams[1]);
    Variant options = VarArrayCreate({1, 3});
    options[1] = JobParams[2];
    options[2] = period;
    options[3] = dynamic;
    // The values as they are on the first run; the server shifts them for later runs.
    const Variant values = GetPeriodRptOption(options, FirstRunDate);
    if (!values.isArray()) return false;
    JobParams = VarArrayOf({JobParams[0], JobParams[1], values, period, dynamic});
    return true;
  } catch (const std::exception& error) {
    AddMessageText(error.what());
    return false;
  }
}

// ---- submission --------------------------------------------------------------------------------

void TfrmBaseOpt::Submit() {
  if (!BuildJobParams()) return;  // the builders have said why
  std::string reply;
  try {
    JobParams = OxStrToWideString(JobParams, kJobCodePage);
    reply = VarToStr(OleCall(AppServer, "Request", {JobParams}));
  } catch (const std::exception&) {
    reply = "ERROR";
  }
  if (UpperAscii(reply) == "ERROR") {
    // The reason is asked of the server too; a server that cannot say leaves the
    // failure recorded and the form as it was.
    try {
      ShowMessageCode("E;000013;" + VarToStr(OleCall(AppServer, "ErrorDescript", {})));
    } catch (const std::exception& error) {
      AddMessageText(error.what());
    }
    return;
  }
  ShowMessageCode((ShowSubmitMessage ? "I;000004;" : "I;-000004;") + reply);
  ResultCode = 1;
  ResultValue = reply;
  if (ExitAfterSubmit) Close();
}

}  // namespace ox
