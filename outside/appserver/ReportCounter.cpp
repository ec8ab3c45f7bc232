/*
 * Serves the dispatch methods of the report counter over a shared ServerContext. Job submissions
 * and requests become stored entries, and UpdateStatus reports on requests. Condition schemes are
 * saved, deleted, renamed, and exchanged as data packets and deltas. LoadTable picks the user and
 * program whose schemes AS_GetRecords lists and AS_ApplyUpdates may change. Request, UpdateStatus
 * and the scheme calls catch Exception and keep its message in lastError_, which ErrorDescript
 * answers; the provider calls let it propagate.
 */
#include "outside/appserver/ReportCounter.h"

#include <algorithm>
#include <utility>

#include "net/WireCodec.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "ui/DataPacket.h"

namespace ox::appserver {

namespace {

// Element `index` counted from the low bound of a one-dimensional array.
const Variant& Item(const Variant& array, int index, std::string_view method) {
  // The index counts from 0 whatever the low bound: for bounds 1..5, index 0 reads element 1. An
  // index past the count, a non-array or a multidimensional argument raises an error naming the
  // method.
  if (!array.isArray() || array.array().dimCount() != 1 || index >= array.array().bounds(1).count())
    throw Exception("Invalid arguments for " + std::string(method));
  return array[array.array().bounds(1).low + index];
}

// The replace flag: a boolean, or "Y" / "True" / a number as text.
bool Flag(const Variant& v) {
  // "Y" and "N" are compared without regard to case, and an empty text counts as false; any other
  // text, and any non-text value, is left to asBoolean.
  if (v.isText()) {
    const std::string text = UpperAscii(VarToStr(v));
    if (text == "Y") return true;
    if (text == "N" || text.empty()) return false;
  }
  return v.asBoolean();
}

SchemeKey KeyOf(const ServerText& text, const Variant& args, std::string_view method) {
  // The key is read from the first three elements in this order, each narrowed by text_.
  return {text.Narrow(Item(args, 0, method)), text.Narrow(Item(args, 1, method)),
          text.Narrow(Item(args, 2, method))};
}

constexpr std::string_view kExists = "此方案名称已经存在！";
constexpr std::string_view kNotFound = "方案不存在";
constexpr std::string_view kNotYours = "方案不属于当前用户和程序";
constexpr std::string_view kBlankName = "方案名不可空白!";

const std::vector<PacketField>& SchemeFields() {
  // The column order must match the member order in RowOf and the targets in SchemeOf, which both
  // pair members with fields by position.
  static const std::vector<PacketField> fields = {{"NCONDITION", TFieldType::ftString, 0, true},
                                                  {"CREATOR", TFieldType::ftString, 0, true},
                                                  {"PROGRAMME", TFieldType::ftString, 0, true},
                                                  {"SCONDITION", TFieldType::ftMemo, 0, false},
                                                  {"VCONDITION", TFieldType::ftMemo, 0, false},
                                                  {"CREATE_DATE", TFieldType::ftString, 0, false}};
  return fields;
}

PacketRow RowOf(const SchemeRow& r) {
  return {r.name, r.creator, r.programme, r.controls, r.values, r.createDate};
}

// A scheme row from the columns of a delta, by field name.
SchemeRow SchemeOf(const ServerText& text, const std::vector<PacketField>& fields,
                   const PacketRow& values) {
  SchemeRow r;
  std::string* targets[] = {&r.name,     &r.creator, &r.programme,
                            &r.controls, &r.values,  &r.createDate};
  // Delta columns are matched to scheme fields by name without regard to ASCII case, so their
  // order does not matter; unknown columns are skipped and absent ones leave the member empty.
  for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
    for (std::size_t t = 0; t < SchemeFields().size(); ++t)
      if (SameTextAscii(fields[i].name, SchemeFields()[t].name))
        *targets[t] = text.Narrow(values[i]);
  return r;
}

// A job variant [header, descriptions, values (, period, dynamic fields)] as a stored
// entry; raises when it is none.
JobRecord EntryOf(const ServerText& text, const Variant& job, EntryKind kind, TDateTime now) {
  // Only a zero-based array of 3 or 5 elements is accepted, and its header must be one-based with
  // at least 9 elements.
  if (!job.isArray() || job.array().dimCount() != 1 || job.array().bounds(1).low != 0 ||
      (job.array().bounds(1).high != 2 && job.array().bounds(1).high != 4))
    throw Exception("The job is not a job variant");
  const Variant& header = job[0];
  if (!header.isArray() || header.array().dimCount() != 1 || header.array().bounds(1).low != 1 ||
      header.array().bounds(1).high < 9)
    throw Exception("The job has no header");
  const int high = header.array().bounds(1).high;
  JobRecord e;
  e.kind = kind;
  e.program = text.Utf8(header[1]);
  e.company = text.Utf8(header[4]);
  e.user = text.Utf8(header[5]);
  e.database = text.Utf8(header[6]);
  // Run mode and moment are optional header elements. With a header of bounds 1..10 and run mode
  // 2, the moment still falls back to now, because element 11 is missing.
  e.runMode = high >= 10 ? header[10].asInteger() : 0;
  // Periodic only with five elements whose period array holds "Y" at index 0.
  e.periodic = job.array().bounds(1).high == 4 && job[3].isArray() && VarToStr(job[3][0]) == "Y";
  e.moment = e.runMode == 2 && high >= 11 ? header[11].asDate() : now;
  e.created = now;
  // Jobs start queued for the queue; requests start as requested and are later reported through
  // UpdateStatus.
  e.status = kind == EntryKind::Job ? kQueued : kRequested;
  return e;
}

}  // namespace

// These are the two methods that assign to an argument: AS_GetRecords sets a[2] and
// AS_ApplyUpdates sets a[3].
bool ReportCounter::WritesArguments(std::string_view method) {
  return SameTextAscii(method, "AS_GetRecords") || SameTextAscii(method, "AS_ApplyUpdates");
}

ReportCounter::ReportCounter(std::shared_ptr<const ServerContext> context)
    : context_(std::move(context)), text_(context_->codePage) {
  // The numbers are the argument counts; Request1 is Request with a computer argument stored on
  // the entry.
  AddMethod("Request", 1,
            [this](std::span<Variant> a) { return Request(a[0], EntryKind::Job, Variant()); });
  AddMethod("Request1", 2,
            [this](std::span<Variant> a) { return Request(a[0], EntryKind::Request, a[1]); });
  AddMethod("ErrorDescript", 0, [this](std::span<Variant>) { return Variant(lastError_); });
  AddMethod("UpdateStatus1", 3,
            [this](std::span<Variant> a) { return UpdateStatus(a[0], a[1], a[2]); });
  AddMethod("GetPower", 1, [this](std::span<Variant> a) {
    // The reference server keeps no rights: every user may do everything.
    Variant reply = VarArrayCreate({1, 5});
    // Element 1 echoes the argument's element at index 1, followed by the fixed rights text.
    reply[1] = text_.Narrow(Item(a[0], 1, "GetPower")) + ",Y,Y,YYYYYYYY,,";
    reply[2] = "";
    reply[3] = "";
    reply[4] = "";
    reply[5] = VarArrayOf({0});
    return reply;
  });
  AddMethod("SQLType", 0, [this](std::span<Variant>) { return Variant(context_->sqlType); });
  AddMethod("LoadTable", 1, [this](std::span<Variant> a) {
    // Only the latest pair is kept: emplace on the optional replaces any earlier user and program.
    loaded_.emplace(text_.Narrow(Item(a[0], 0, "LoadTable")),
                    text_.Narrow(Item(a[0], 1, "LoadTable")));
    return Variant();
  });
  AddMethod("InsertConTable", 1,
            [this](std::span<Variant> a) { return SchemeCall([&] { InsertScheme(a[0]); }); });
  AddMethod("DeleteConTable", 1,
            [this](std::span<Variant> a) { return SchemeCall([&] { DeleteScheme(a[0]); }); });
  AddMethod("ChangeConName", 2,
            [this](std::span<Variant> a) { return SchemeCall([&] { RenameScheme(a[0], a[1]); }); });
  // Of the seven arguments only the provider and the record-count out argument are used.
  AddMethod("AS_GetRecords", 7, [this](std::span<Variant> a) { return GetRecords(a[0], a[2]); });
  AddMethod("AS_ApplyUpdates", 5, [this](std::span<Variant> a) {
    return ApplyUpdates(a[0], a[1], a[2].asInteger(), a[3]);
  });
}

Variant ReportCounter::Request(const Variant& job, EntryKind kind, const Variant& computer) {
  try {
    // The clock gives both created and moment unless the header asks for a run mode 2 moment. The
    // answer is the stored entry's number, or the text ERROR on Exception.
    JobRecord entry = EntryOf(text_, job, kind, context_->clock());
    entry.computer = text_.Utf8(computer);
    // Encoded straight from the caller's variant: the job is not copied on its way.
    return Variant(context_->store->AddEntry(std::move(entry), net::EncodeVariant(job)).number);
  } catch (const Exception& error) {
    lastError_ = error.Message();
    return Variant("ERROR");
  }
}

Variant ReportCounter::UpdateStatus(const Variant& number, const Variant& messages,
                                    const Variant& when) {
  try {
    const std::string wanted = text_.Narrow(number);
    std::optional<JobRecord> entry = context_->store->FindEntry(wanted);
    // Only request entries can be reported; an unknown number or a job's number raises, and the
    // message is kept in lastError_.
    if (!entry || entry->kind != EntryKind::Request) throw Exception("No request " + wanted);
    entry->message.clear();
    if (messages.isArray()) {
      // Array lines are joined with newlines, e.g. ["a", "b"] gives "a\nb"; a single value is
      // taken as it is.
      for (const Variant& line : messages.array().elements())
        entry->message += (entry->message.empty() ? "" : "\n") + text_.Utf8(line);
    } else {
      entry->message = text_.Utf8(messages);
    }
    entry->status = kReported;
    // An empty when stamps the report with the clock.
    entry->moment = VarIsClear(when) ? context_->clock() : when.asDate();
    context_->store->UpdateEntry(*entry, false);
  } catch (const Exception& error) {
    lastError_ = error.Message();
  }
  // The answer is always empty; a caller learns of a failure only through ErrorDescript.
  return Variant();
}

Variant ReportCounter::SchemeCall(const std::function<void()>& action) {
  try {
    action();
    // An empty text signals success; on failure the message is both answered and kept for
    // ErrorDescript.
    return Variant("");
  } catch (const Exception& error) {
    lastError_ = error.Message();
    return Variant(error.Message());
  }
}

void ReportCounter::InsertScheme(const Variant& args) {
  constexpr std::string_view kMethod = "InsertConTable";
  const auto at = [&](int index) { return text_.Narrow(Item(args, index, kMethod)); };
  // The arguments come as name, creator, date, program, controls, values, so element 2 fills
  // createDate; element 6 is the replace flag read by Flag.
  const SchemeRow row{at(0), at(1), at(3), at(4), at(5), at(2)};
  if (TrimText(row.name).empty()) throw Exception(Text(kBlankName));
  if (!context_->store->SaveScheme(row, Flag(Item(args, 6, kMethod))))
    throw Exception(Text(kExists));
}

void ReportCounter::DeleteScheme(const Variant& args) {
  if (!context_->store->DeleteScheme(KeyOf(text_, args, "DeleteConTable")))
    throw Exception(Text(kNotFound));
}

void ReportCounter::RenameScheme(const Variant& oldArgs, const Variant& newArgs) {
  const SchemeKey from = KeyOf(text_, oldArgs, "ChangeConName");
  const SchemeKey to = KeyOf(text_, newArgs, "ChangeConName");
  // A rename may change only the name; the user and program of both keys must agree.
  if (from.user != to.user || from.program != to.program) throw Exception(Text(kNotYours));
  if (TrimText(to.name).empty()) throw Exception(Text(kBlankName));
  // The whole row is read back so the renamed scheme keeps its controls, values and date.
  const std::vector<SchemeRow> rows = context_->store->Schemes(from.user, from.program);
  const auto old = std::find_if(rows.begin(), rows.end(),
                                [&](const SchemeRow& r) { return r.name == from.name; });
  if (old == rows.end()) throw Exception(Text(kNotFound));
  SchemeRow renamed = *old;
  renamed.name = to.name;
  // The old row was found just before, so a false from UpdateScheme is told with kExists rather
  // than kNotFound.
  if (!context_->store->UpdateScheme(from, renamed)) throw Exception(Text(kExists));
}

void ReportCounter::CheckProvider(const Variant& provider) const {
  if (!SameTextAscii(text_.Narrow(provider), kSchemeProvider))
    throw Exception("Provider not exported: " + text_.Narrow(provider));
}

Variant ReportCounter::GetRecords(const Variant& provider, Variant& recordsOut) {
  CheckProvider(provider);
  DataPacket packet{SchemeFields(), {}};
  // Without LoadTable the packet has its fields and no rows; recordsOut gets the row count, e.g. 3
  // for three schemes.
  if (loaded_)
    for (const SchemeRow& row : context_->store->Schemes(loaded_->first, loaded_->second))
      packet.rows.push_back(RowOf(row));
  recordsOut = static_cast<int>(packet.rows.size());
  return EncodeDataPacket(packet);
}

Variant ReportCounter::ApplyUpdates(const Variant& provider, const Variant& delta, int maxErrors,
                                    Variant& errorCount) {
  CheckProvider(provider);
  Delta changes;
  if (!DecodeDelta(delta, changes)) throw Exception("Invalid delta");
  // A change may only touch schemes of the loaded user and program; before LoadTable no row
  // matches.
  const auto mine = [this](const SchemeRow& r) {
    return loaded_ && r.creator == loaded_->first && r.programme == loaded_->second;
  };
  ServerStore& store = *context_->store;
  // The error of one change; applies it unless only checking.
  const auto apply = [&](const DeltaChange& c, bool check) -> std::string {
    const SchemeRow before = SchemeOf(text_, changes.fields, c.oldValues);
    const SchemeRow after = SchemeOf(text_, changes.fields, c.newValues);
    switch (c.kind) {
      case TUpdateKind::ukInsert:
        if (!mine(after)) return Text(kNotYours);
        return (check ? !store.SchemeExists(after.key()) : store.SaveScheme(after, false))
                   ? ""
                   : Text(kExists);
      case TUpdateKind::ukDelete:
        if (!mine(before)) return Text(kNotYours);
        return (check ? store.SchemeExists(before.key()) : store.DeleteScheme(before.key()))
                   ? ""
                   : Text(kNotFound);
      case TUpdateKind::ukModify:
        if (!mine(before) || !mine(after)) return Text(kNotYours);
        return (check ? store.SchemeExists(before.key()) : store.UpdateScheme(before.key(), after))
                   ? ""
                   : Text(kNotFound);
    }
    // Reached only for an update kind outside the three cases.
    return Text(kNotFound);
  };
  // Each error carries the 1-based position of its change in the delta.
  const auto run = [&](bool check) {
    std::vector<ApplyError> errors;
    for (std::size_t i = 0; i < changes.changes.size(); ++i)
      if (std::string error = apply(changes.changes[i], check); !error.empty())
        errors.push_back({static_cast<int>(i + 1), std::move(error)});
    return errors;
  };
  // A first pass only checks; the changes are applied only when the checked error count is within
  // maxErrors, and a negative maxErrors always applies. E.g. with maxErrors 0 and one check error
  // nothing is applied and errorCount is 1. Otherwise errorCount counts the errors of the applying
  // pass.
  std::vector<ApplyError> errors = run(true);
  if (maxErrors < 0 || static_cast<int>(errors.size()) <= maxErrors) errors = run(false);
  errorCount = static_cast<int>(errors.size());
  return EncodeApplyErrors(errors);
}

void RegisterReportCounterClass(const std::filesystem::path& storePath) {
  // Only store and clock are set here; sqlType and codePage keep the ServerContext defaults, and
  // every object created for the class shares this context.
  auto context = std::make_shared<ServerContext>();
  context->store = std::make_shared<ServerStore>(storePath);
  context->clock = [] { return Now(); };
  RegisterOleClass(kReportCounterProgId, [context] {
    return std::static_pointer_cast<DispatchObject>(std::make_shared<ReportCounter>(context));
  });
}

}  // namespace ox::appserver
