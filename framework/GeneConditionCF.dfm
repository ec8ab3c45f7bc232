inherited frmGeneCondition: TfrmGeneCondition
  Width = 420
  Height = 210
  BorderStyle = bsDialog
  Caption = 'frmGeneCondition'
  KeyPreview = True
  OnKeyPress = FormKeyPress
  object lblConName: TLabel
    Left = 8
    Top = 12
    Caption = '方案名'
  end
  object edConName: TEdit
    Left = 60
    Top = 8
    Width = 180
    Height = 21
    Color = clInfoBk
    MaxLength = 20
    TabOrder = 0
  end
  object gbDateFields: TGroupBox
    Left = 8
    Top = 38
    Width = 404
    Height = 104
    Caption = '日期字段'
    TabOrder = 1
    object lblCondition: TLabel
      Left = 8
      Top = 20
      Caption = '条件'
    end
    object cbodatecondition: TComboBox
      Left = 40
      Top = 16
      Width = 200
      Height = 21
      Style = csDropDownList
      TabOrder = 0
      OnClick = cbodateconditionChange
    end
    object pnSp: TPanel
      Left = 8
      Top = 44
      Width = 392
      Height = 52
      BevelOuter = bvNone
      TabOrder = 1
        object spDate_B: TCheckBox
          Left = 0
          Top = 2
          Width = 76
          Height = 17
          Caption = '起始日期'
          TabOrder = 0
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object lblRunDay_B: TLabel
          Left = 78
          Top = 4
          Caption = '=预定运行日'
        end
        object seSetDay_B1: TOxSpinEdit
          Left = 150
          Top = 0
          Width = 44
          Height = 21
          MaxValue = 99
          MinValue = -99
          Value = 0
          Enabled = False
          TabOrder = 1
          OnChange = RowChange
          OnEnter = RowEnter
          OnExit = NumberExit
        end
        object cboSetDay_B1: TComboBox
          Left = 196
          Top = 0
          Width = 44
          Height = 21
          Style = csDropDownList
          Items.Strings = (
            '周'
            '月')
          Enabled = False
          TabOrder = 2
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object cboSetDay_B2: TComboBox
          Left = 242
          Top = 0
          Width = 80
          Height = 21
          Style = csDropDownList
          Items.Strings = (
            '加/减'
            '第一天'
            '最后一天')
          Enabled = False
          TabOrder = 3
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object seSetDay_B2: TOxSpinEdit
          Left = 324
          Top = 0
          Width = 50
          Height = 21
          MaxValue = 999
          MinValue = -999
          Value = 0
          Enabled = False
          TabOrder = 4
          OnChange = RowChange
          OnEnter = RowEnter
          OnExit = NumberExit
        end
        object lblDays_B: TLabel
          Left = 378
          Top = 4
          Caption = '天'
        end
        object spDate_E: TCheckBox
          Left = 0
          Top = 28
          Width = 76
          Height = 17
          Caption = '截止日期'
          TabOrder = 5
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object lblRunDay_E: TLabel
          Left = 78
          Top = 30
          Caption = '=预定运行日'
        end
        object seSetDay_E1: TOxSpinEdit
          Left = 150
          Top = 26
          Width = 44
          Height = 21
          MaxValue = 99
          MinValue = -99
          Value = 0
          Enabled = False
          TabOrder = 6
          OnChange = RowChange
          OnEnter = RowEnter
          OnExit = NumberExit
        end
        object cboSetDay_E1: TComboBox
          Left = 196
          Top = 26
          Width = 44
          Height = 21
          Style = csDropDownList
          Items.Strings = (
            '周'
            '月')
          Enabled = False
          TabOrder = 7
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object cboSetDay_E2: TComboBox
          Left = 242
          Top = 26
          Width = 80
          Height = 21
          Style = csDropDownList
          Items.Strings = (
            '加/减'
            '第一天'
            '最后一天')
          Enabled = False
          TabOrder = 8
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object seSetDay_E2: TOxSpinEdit
          Left = 324
          Top = 26
          Width = 50
          Height = 21
          MaxValue = 999
          MinValue = -999
          Value = 0
          Enabled = False
          TabOrder = 9
          OnChange = RowChange
          OnEnter = RowEnter
          OnExit = NumberExit
        end
        object lblDays_E: TLabel
          Left = 378
          Top = 30
          Caption = '天'
        end
    end
    object pnEdit: TPanel
      Left = 8
      Top = 44
      Width = 392
      Height = 52
      BevelOuter = bvNone
      Visible = False
      TabOrder = 2
        object edSetDate: TCheckBox
          Left = 0
          Top = 2
          Width = 76
          Height = 17
          Caption = '变动日期'
          TabOrder = 0
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object lblRunDay: TLabel
          Left = 78
          Top = 4
          Caption = '=预定运行日'
        end
        object seSetDay1: TOxSpinEdit
          Left = 150
          Top = 0
          Width = 44
          Height = 21
          MaxValue = 99
          MinValue = -99
          Value = 0
          Enabled = False
          TabOrder = 1
          OnChange = RowChange
          OnEnter = RowEnter
          OnExit = NumberExit
        end
        object cboSetDay1: TComboBox
          Left = 196
          Top = 0
          Width = 44
          Height = 21
          Style = csDropDownList
          Items.Strings = (
            '周'
            '月')
          Enabled = False
          TabOrder = 2
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object cboSetDay2: TComboBox
          Left = 242
          Top = 0
          Width = 80
          Height = 21
          Style = csDropDownList
          Items.Strings = (
            '加/减'
            '第一天'
            '最后一天')
          Enabled = False
          TabOrder = 3
          OnClick = RowChange
          OnEnter = RowEnter
        end
        object seSetDay2: TOxSpinEdit
          Left = 324
          Top = 0
          Width = 50
          Height = 21
          MaxValue = 999
          MinValue = -999
          Value = 0
          Enabled = False
          TabOrder = 4
          OnChange = RowChange
          OnEnter = RowEnter
                end
        object lblDays: TLabel
          Left = 378
          Top = 4
          Caption = '天'
        end
    end
  end
  object btnOk: TButton
    Left = 240
    Top = 150
    Caption = '确定'
    TabOrder = 2
    OnClick = btnOkClick
  end
  object btnCancel: TButton
    Left = 328
    Top = 150
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 3
  end
end
