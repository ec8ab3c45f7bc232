inherited frmBaseRpt: TfrmBaseRpt
  Caption = 'frmBaseRpt'
  OnCreate = FormCreate
  OnShow = FormShow
  inherited Panel1: TPanel
    object btnWebDesign: TButton
      Left = 98
      Top = 10
      Width = 75
      Height = 25
      Caption = 'web报表'
      Hint = 'web报表'
      TabOrder = 2
      OnClick = btnWebDesignClick
    end
    object btnQuery: TButton
      Left = 180
      Top = 10
      Width = 75
      Height = 25
      Caption = '直接查询'
      Hint = '直接查询'
      TabOrder = 3
      OnClick = btnQueryClick
    end
    object btnDesign: TButton
      Left = 260
      Top = 10
      Width = 75
      Height = 25
      Caption = '设计报表'
      Hint = '设计报表'
      TabOrder = 4
      OnClick = btnDesignClick
    end
    inherited btnOk: TBitBtn
      Left = 340
      Width = 80
      Caption = '后台处理'
      Hint = '后台处理'
    end
    inherited btnCancel: TButton
      Left = 440
    end
  end
  inherited pgOption: TExtPageControl
    inherited tsOption2: TTabSheet
      object lblDateType: TDBLabel
        Left = 224
        Top = 9
        Caption = '日期类型'
        FocusControl = cboDateType
      end
      object cboDateType: TComboBox
        Left = 280
        Top = 5
        Width = 145
        Height = 21
        Style = csDropDownList
        Items.Strings = (
          '公历 YYYYMMDD'
          '公历 MMDDYYYY'
          '公历 DDMMYYYY'
          '民国年 YYMMDD'
          '民国年 YYYMMDD')
        TabOrder = 1
      end
      object grpGenType: TGroupBox
        Left = 242
        Top = 31
        Width = 146
        Height = 62
        Caption = '报表生成选项'
        Hint = '信息生成的类型'
        TabOrder = 3
        object chkView: TBitCheckBox
          Left = 8
          Top = 13
          Width = 130
          Height = 15
          Caption = '生成报表'
          Hint = '生成报表档'
          Checked = True
          TabOrder = 0
          OnClick = chkViewClick
        end
        object chkHTML: TBitCheckBox
          Left = 8
          Top = 28
          Width = 130
          Height = 15
          Caption = '可供网页浏览'
          Hint = '直接生成HTML'
          TabOrder = 1
          OnClick = chkViewClick
        end
        object chkDirectPrint: TBitCheckBox
          Left = 8
          Top = 43
          Width = 130
          Height = 15
          Caption = '直接打印'
          Enabled = False
          TabOrder = 2
          OnClick = chkViewClick
        end
      end
      object grpNote: TGroupBox
        Left = 8
        Top = 152
        Width = 420
        Height = 99
        Caption = '页脚'
        TabOrder = 5
        object lblNoteID: TLabel
          Left = 22
          Top = 16
          Caption = '编号'
        end
        object lblNote1: TLabel
          Left = 10
          Top = 39
          Caption = '页脚一'
        end
        object lblNote2: TLabel
          Left = 10
          Top = 59
          Caption = '页脚二'
        end
        object lblNote3: TLabel
          Left = 10
          Top = 79
          Caption = '页脚三'
        end
        object edNoteID: TEdit
          Left = 53
          Top = 12
          Width = 65
          Height = 21
          Hint = '[F2]页脚信息查询'
          MaxLength = 6
          TabOrder = 0
          OnEnter = edNoteIDEnter
          OnExit = edNoteIDExit
        end
        object btnNote: TF2Button
          Left = 120
          Top = 12
          Width = 21
          Height = 21
          Hint = '页脚信息查询'
          F2Control = edNoteID
        end
        object chkNoteEPPrint: TBitCheckBox
          Left = 148
          Top = 15
          Width = 261
          Height = 17
          Caption = '每页打印页脚'
          TabOrder = 1
        end
        object edNote1: TEdit
          Left = 53
          Top = 34
          Width = 365
          Height = 21
          TabOrder = 2
        end
        object edNote2: TEdit
          Left = 53
          Top = 54
          Width = 365
          Height = 21
          TabOrder = 3
        end
        object edNote3: TEdit
          Left = 53
          Top = 74
          Width = 365
          Height = 21
          TabOrder = 4
        end
      end
      object grpSignIn: TGroupBox
        Left = 8
        Top = 256
        Width = 420
        Height = 99
        Caption = '签核'
        TabOrder = 6
        object lblSignInID: TLabel
          Left = 22
          Top = 16
          Caption = '编号'
        end
        object lblSignIn1: TLabel
          Left = 9
          Top = 38
          Caption = '签核一'
        end
        object lblSignIn2: TLabel
          Left = 9
          Top = 58
          Caption = '签核二'
        end
        object lblSignIn3: TLabel
          Left = 9
          Top = 78
          Caption = '签核三'
        end
        object edSignInID: TEdit
          Left = 53
          Top = 12
          Width = 65
          Height = 21
          Hint = '[F2]签核信息查询'
          MaxLength = 6
          TabOrder = 0
          OnEnter = edNoteIDEnter
          OnExit = edSignInIDExit
        end
        object btnSignIn: TF2Button
          Left = 120
          Top = 12
          Width = 21
          Height = 21
          Hint = '签核信息查询'
          F2Control = edSignInID
        end
        object chkSignInEPPrint: TBitCheckBox
          Left = 148
          Top = 16
          Width = 261
          Height = 17
          Caption = '每页打印签核'
          TabOrder = 1
        end
        object edSignIn1: TEdit
          Left = 53
          Top = 34
          Width = 365
          Height = 21
          TabOrder = 2
        end
        object edSignIn2: TEdit
          Left = 53
          Top = 54
          Width = 365
          Height = 21
          TabOrder = 3
        end
        object edSignIn3: TEdit
          Left = 53
          Top = 74
          Width = 365
          Height = 21
          TabOrder = 4
        end
      end
    end
  end
end
