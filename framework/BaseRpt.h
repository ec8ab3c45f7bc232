// The option form of every report: on the system page the outputs the report job
// produces (report file, web page, direct print), how its dates are printed, and the
// footnote and sign-off blocks printed on it; beside the background submission (OK,
// captioned "后台处理") the direct query, report design and web report buttons. It adds
// header entries 13 and 14 and three condition entries to the job.
//
// Direct query and report design run the report's server module in this process; design
// then has the queue manager open the report while a small window says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/BaseOpt.h"

namespace ox {

class TBitCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TfrmRunningWinC;

class TfrmBaseRpt : public TfrmBaseOpt {
 public:
  OX_CLASS_INFO()
  explicit TfrmBaseRpt(TComponent* owner);
  ~TfrmBaseRpt() override;

  // The outputs of the job, one bit each.
  enum OutputKind : std::uint8_t { kGenerateReport = 1, kWebPage = 2, kDirectPrint = 4 };

  // ---- members ----
  std::uint8_t OutputOptions = kGenerateReport;
  // The code edit's text when it took the focus, or the code a lookup chose last.
  std::string EnteredID;
  // The report extension text of the web report: its server module's job and the viewer
  // address (ExtName, the end of MainTable) carry the same text. Empty in this system.
  std::string ReportExtension;

  // ---- operations ----
  void InitProgram() override;
  bool InitForm(const Variant& params) override;
  void InitSystemPage() override;
  bool GetJobHeader(Variant& header, int count) override;
  bool GetParamDescriptions(Variant& descs, int offset) override;
  bool GetParamValues(Variant& values, int offset) override;
  // Modes 3 (design) and 4 (direct query) press their button; every mode closes.
  bool HostCommand(int mode) override;
  void BuildSchemeControlList() override;
  void F2KeyPressed(std::uint16_t key, TWinControl* control) override;
  // The program's footnote and sign-off defaults.
  void LoadPrintDefaults();
  // Looks the code up and fills the block; false (after "W" "000004") only for an
  // unknown code when warn is set. An empty code clears the block and is accepted.
  bool ValidateNoteID(const std::string& id, bool warn);
  bool ValidateSignInID(const std::string& id, bool warn);

  // ---- components of the form resource ----
  TBitCheckBox* chkView() const { return FchkView.get(); }
  TBitCheckBox* chkHTML() const { return FchkHTML.get(); }
  TBitCheckBox* chkDirectPrint() const { return FchkDirectPrint.get(); }
  TComboBox* cboDateType() const { return FcboDateType.get(); }
  TGroupBox* grpNote() const { return FgrpNote.get(); }
  TGroupBox* grpSignIn() const { return FgrpSignIn.get(); }
  TEdit* edNoteID() const { return FedNoteID.get(); }
  TEdit* edSignInID() const { return FedSignInID.get(); }
  TF2Button* btnNote() const { return FbtnNote.get(); }
  TF2Button* btnSignIn() const { return FbtnSignIn.get(); }
  TButton* btnQuery() const { return FbtnQuery.get(); }
  TButton* btnDesign() const { return FbtnDesign.get(); }
  TButton* btnWebDesign() const { return FbtnWebDesign.get(); }

  // ---- published handlers ----
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void chkViewClick(TObject* sender);
  void edNoteIDEnter(TObject* sender);
  void edNoteIDExit(TObject* sender);
  void edSignInIDExit(TObject* sender);
  void btnPeriodClick(TObject* sender);
  // The places of the direct query, report design and web report flows.
  void btnQueryClick(TObject* sender);
  void btnDesignClick(TObject* sender);
  void btnWebDesignClick(TObject* sender);

 private:
  // A footnote or sign-off block: its code edit, its three lines, its lookup button.
  struct PrintBlock {
    TEdit* id;
    TEdit* lines[3];
    TF2Button* button;
  };
  PrintBlock NoteBlock() const;
  PrintBlock SignInBlock() const;
  // The lookup of block kind "1" (footnote) or "2" (sign-off).
  void LookupBlock(const PrintBlock& block, const char* kind);
  bool ValidateBlock(const PrintBlock& block, const char* kind, std::string id, bool warn,
                     const char* unknownText);
  // The block's printing caption and switch, code and lines as the job's value.
  Variant BlockValue(const PrintBlock& block, const TBitCheckBox& everyPage) const;
  // Query and design follow the server's place; the program may refuse the query.
  void EnableLocalButtons();
  void ApplyQueryRefusal();
  // The server's request number for the job, widened for it; "ERROR" on any failure.
  std::string AskRequestNumber();
  // Runs the report's server module with the job and the extra text; false, after saying
  // why, when it raised.
  bool RunReportModule(const std::string& requestNo, const std::string& extra = "");
  // The text as the user interface shows it.
  std::string UiText(const std::string& text) const;
  // The error box of a text of the language package.
  void ShowFailure(const char* key, const char* defaultText);
  // Builds the job, asks for its request number and runs the report's server module under
  // it (with `moduleJobKind` as the job kind, when given, and the extra text), or says why
  // the server refused; records the status. The request number, or nothing when the job
  // could not be built or the module failed.
  std::optional<std::string> ProduceReport(const std::string& moduleJobKind = "",
                                           const std::string& extra = "");
  // The running window ("报表开启中，请稍候..."), shown with its animation on.
  TfrmRunningWinC* ShowRunningWindow();
  // Shows the running window while the queue manager opens the report.
  void OpenReport(const std::string& requestNo);
  // Finds the report site, touches the viewer page and opens it; false when the site or
  // the address could not be found (the HTTP failure is answered here and counts as done).
  bool OpenWebReport(const std::string& requestNo);

  ComponentRef<TBitCheckBox> FchkView;
  ComponentRef<TBitCheckBox> FchkHTML;
  ComponentRef<TBitCheckBox> FchkDirectPrint;
  ComponentRef<TGroupBox> FgrpGenType;
  ComponentRef<TDBLabel> FlblDateType;
  ComponentRef<TComboBox> FcboDateType;
  ComponentRef<TGroupBox> FgrpNote;
  ComponentRef<TEdit> FedNoteID;
  ComponentRef<TEdit> FedNote1;
  ComponentRef<TEdit> FedNote2;
  ComponentRef<TEdit> FedNote3;
  ComponentRef<TF2Button> FbtnNote;
  ComponentRef<TBitCheckBox> FchkNoteEPPrint;
  ComponentRef<TGroupBox> FgrpSignIn;
  ComponentRef<TEdit> FedSignInID;
  ComponentRef<TEdit> FedSignIn1;
  ComponentRef<TEdit> FedSignIn2;
  ComponentRef<TEdit> FedSignIn3;
  ComponentRef<TF2Button> FbtnSignIn;
  ComponentRef<TBitCheckBox> FchkSignInEPPrint;
  ComponentRef<TButton> FbtnQuery;
  ComponentRef<TButton> FbtnDesign;
  ComponentRef<TButton> FbtnWebDesign;
  ComponentRef<TfrmRunningWinC> FRunningWin;  // made on first need, owned by the form
};

}  // namespace ox
