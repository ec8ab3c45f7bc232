inherited frmBaseOpt: TfrmBaseOpt
  Caption = 'frmBaseOpt'
  OnCreate = FormCreate
  OnShow = FormShow
  inherited Panel1: TPanel
    object btnPeriod: TSpeedButton
      Left = 8
      Top = 10
      Width = 75
      Height = 25
      AllowAllUp = True
      GroupIndex = 1
      Caption = '周期性'
      Hint = '周期性'
      OnClick = btnPeriodClick
    end
    inherited btnOk: TBitBtn
      Width = 75
      Height = 25
      OnClick = btnOkClick
    end
    object btnSpd: TSpeedButton
      Left = 375
      Top = 10
      Width = 16
      Height = 25
      Caption = '▼'
      OnClick = btnSpdClick
    end
    inherited btnCancel: TButton
      Width = 75
      Height = 25
    end
    object btnOK02: TBitBtn
      Left = 200
      Top = 10
      Width = 75
      Height = 25
      Caption = '确定'
      Visible = False
      OnClick = btnOkClick
    end
  end
  inherited pgOption: TExtPageControl
    inherited tsOption2: TTabSheet
      object grpGenTime: TGroupBox
        Left = 8
        Top = 36
        Width = 225
        Height = 112
        Caption = '生成时间'
        TabOrder = 1
        object rdoQueue: TOxRadioButton
          Left = 8
          Top = 16
          Width = 209
          Height = 17
          Caption = '放入工作队列'
          Hint = '排入工作队列等候运行'
          Checked = True
          TabOrder = 0
          OnClick = rdoQueueClick
        end
        object rdoRealTime: TOxRadioButton
          Left = 8
          Top = 34
          Width = 209
          Height = 17
          Caption = '实时生成信息'
          Hint = '信息需要立即生成'
          TabOrder = 1
          OnClick = rdoQueueClick
        end
        object rdoExceptTime: TOxRadioButton
          Left = 8
          Top = 52
          Width = 209
          Height = 17
          Caption = '在下列时间生成信息'
          Hint = '按设置时间生成报表'
          TabOrder = 2
          OnClick = rdoExceptTimeClick
        end
        object pnlTime: TPanel
          Left = 6
          Top = 72
          Width = 213
          Height = 32
          BevelOuter = bvNone
          Enabled = False
          TabOrder = 3
          object edDate: TMaskEdit
            Left = 2
            Top = 5
            Width = 80
            Height = 21
            Hint = '[F2]日期快手'
            TabOrder = 0
          end
          object btnDate: TF2Button
            Left = 84
            Top = 5
            Width = 21
            Height = 21
            Hint = '[F2]日期快手'
            F2Control = edDate
          end
          object edHour: TOxSpinEdit
            Left = 110
            Top = 5
            Width = 32
            Height = 21
            MaxValue = 23
            MinValue = 0
            Value = 0
            TabOrder = 1
          end
          object edMin: TOxSpinEdit
            Left = 144
            Top = 5
            Width = 32
            Height = 21
            MaxValue = 59
            MinValue = 0
            Value = 0
            TabOrder = 2
          end
          object edSec: TOxSpinEdit
            Left = 178
            Top = 5
            Width = 32
            Height = 21
            MaxValue = 59
            MinValue = 0
            Value = 0
            TabOrder = 3
          end
        end
      end
      object chkNotify: TCheckBox
        Left = 8
        Top = 158
        Width = 97
        Height = 17
        Caption = '完成后通知'
        TabOrder = 2
        OnClick = chkNotifyClick
      end
      object btnNotify: TButton
        Left = 108
        Top = 154
        Width = 25
        Height = 25
        Caption = '...'
        Hint = '选择需要通知的用户'
        Enabled = False
        TabOrder = 3
      end
    end
    object tsPeriodOption: TTabSheet
      Caption = '周期性设置'
      TabVisible = False
      object lblRunTime: TLabel
        Left = 8
        Top = 10
        Caption = '运行时间'
      end
      object sePeriodHour: TOxSpinEdit
        Left = 64
        Top = 6
        Width = 40
        Height = 21
        MaxValue = 23
        MinValue = 0
        Value = 0
        TabOrder = 0
        OnExit = IntegerExit
      end
      object lblHour: TLabel
        Left = 108
        Top = 10
        Caption = '时'
      end
      object sePeriodMin: TOxSpinEdit
        Left = 124
        Top = 6
        Width = 40
        Height = 21
        MaxValue = 59
        MinValue = 0
        Value = 0
        TabOrder = 1
        OnExit = IntegerExit
      end
      object lblMin: TLabel
        Left = 168
        Top = 10
        Caption = '分'
      end
      object gbCycle: TGroupBox
        Left = 8
        Top = 32
        Width = 364
        Height = 100
        Caption = '周期'
        TabOrder = 2
        object rdoEveryday: TOxRadioButton
          Left = 8
          Top = 16
          Width = 90
          Height = 17
          Caption = '每天'
          Checked = True
          TabOrder = 0
          OnClick = CycleKindClick
        end
        object rdoEveryWeek: TOxRadioButton
          Left = 8
          Top = 36
          Width = 90
          Height = 17
          Caption = '每周'
          TabOrder = 1
          OnClick = CycleKindClick
        end
        object rdoEveryMonth: TOxRadioButton
          Left = 8
          Top = 56
          Width = 90
          Height = 17
          Caption = '每月'
          TabOrder = 2
          OnClick = CycleKindClick
        end
        object rbEveryHour: TOxRadioButton
          Left = 8
          Top = 76
          Width = 90
          Height = 17
          Caption = '每小时'
          TabOrder = 3
          OnClick = CycleKindClick
        end
        object pnDay: TPanel
          Left = 110
          Top = 13
          Width = 250
          Height = 52
          BevelOuter = bvNone
          TabOrder = 4
          object lblDay1: TLabel
            Left = 0
            Top = 4
            Caption = '每'
          end
          object meDay: TOxSpinEdit
            Left = 20
            Top = 0
            Width = 40
            Height = 21
            MaxValue = 999
            MinValue = 1
            Value = 1
            TabOrder = 0
            OnExit = CountExit
          end
          object lblDay2: TLabel
            Left = 64
            Top = 4
            Caption = '天'
          end
        end
        object pnWeek: TPanel
          Left = 110
          Top = 13
          Width = 250
          Height = 52
          BevelOuter = bvNone
          Visible = False
          TabOrder = 5
          object lblWeek1: TLabel
            Left = 0
            Top = 4
            Caption = '每'
          end
          object meWeek: TOxSpinEdit
            Left = 20
            Top = 0
            Width = 40
            Height = 21
            MaxValue = 99
            MinValue = 1
            Value = 1
            TabOrder = 0
            OnExit = CountExit
          end
          object lblWeek2: TLabel
            Left = 64
            Top = 4
            Caption = '周的'
          end
          object cboDayofWeek: TComboBox
            Left = 96
            Top = 0
            Width = 80
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '星期日'
              '星期一'
              '星期二'
              '星期三'
              '星期四'
              '星期五'
              '星期六')
            TabOrder = 1
          end
        end
        object pnMonth: TPanel
          Left = 110
          Top = 13
          Width = 250
          Height = 52
          BevelOuter = bvNone
          Visible = False
          TabOrder = 6
          object rdomonth_1: TOxRadioButton
            Left = 0
            Top = 2
            Width = 20
            Height = 17
            Checked = True
            TabOrder = 0
            OnClick = MonthKindClick
          end
          object lblMonth1: TLabel
            Left = 22
            Top = 4
            Caption = '每'
          end
          object meMonth_M1: TOxSpinEdit
            Left = 38
            Top = 0
            Width = 40
            Height = 21
            MaxValue = 99
            MinValue = 1
            Value = 1
            TabOrder = 1
            OnExit = CountExit
          end
          object lblMonth2: TLabel
            Left = 82
            Top = 4
            Caption = '个月的第'
          end
          object meMonth_D: TOxSpinEdit
            Left = 140
            Top = 0
            Width = 40
            Height = 21
            MaxValue = 31
            MinValue = 1
            Value = 1
            TabOrder = 2
            OnExit = meMonth_DExit
          end
          object lblMonth3: TLabel
            Left = 184
            Top = 4
            Caption = '天'
          end
          object rdomonth_2: TOxRadioButton
            Left = 0
            Top = 30
            Width = 20
            Height = 17
            TabOrder = 3
            OnClick = MonthKindClick
          end
          object lblMonth4: TLabel
            Left = 22
            Top = 32
            Caption = '每'
          end
          object meMonth_M2: TOxSpinEdit
            Left = 38
            Top = 28
            Width = 40
            Height = 21
            MaxValue = 99
            MinValue = 1
            Value = 1
            TabOrder = 4
            OnExit = CountExit
          end
          object lblMonth5: TLabel
            Left = 82
            Top = 32
            Caption = '个月的'
          end
          object cbo1Month_M2: TComboBox
            Left = 124
            Top = 28
            Width = 60
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '第 1 个'
              '第 2 个'
              '第 3 个'
              '第 4 个'
              '最后')
            TabOrder = 5
          end
          object cbo2Month_M2: TComboBox
            Left = 188
            Top = 28
            Width = 60
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '星期日'
              '星期一'
              '星期二'
              '星期三'
              '星期四'
              '星期五'
              '星期六')
            TabOrder = 6
          end
        end
        object pnEveryHour: TPanel
          Left = 103
          Top = 70
          Width = 250
          Height = 24
          BevelOuter = bvNone
          Visible = False
          TabOrder = 7
          object lblEveryHour1: TLabel
            Left = 0
            Top = 4
            Caption = '每隔'
          end
          object edEveryHour: TOxEdit
            Left = 32
            Top = 0
            Width = 50
            Height = 21
            MaxLength = 6
            TabOrder = 0
            OnExit = edEveryHourExit
            OnKeyPress = edEveryHourKeyPress
          end
          object lblEveryHour2: TLabel
            Left = 86
            Top = 4
            Caption = '小时处理一次数据'
          end
        end
      end
      object gbRange: TGroupBox
        Left = 8
        Top = 136
        Width = 364
        Height = 92
        Caption = '范围'
        TabOrder = 3
        object lblPeriod11: TLabel
          Left = 8
          Top = 18
          Caption = '开始日期'
        end
        object meStartDate: TMaskEdit
          Left = 64
          Top = 14
          Width = 85
          Height = 21
          Hint = '[F2]日期快手'
          TabOrder = 0
        end
        object btnStartDate: TF2Button
          Left = 151
          Top = 14
          Width = 21
          Height = 21
          Hint = '[F2]日期快手'
          F2Control = meStartDate
        end
        object rbCycleRang_1: TOxRadioButton
          Left = 180
          Top = 14
          Width = 170
          Height = 17
          Caption = '没有退出日期'
          Checked = True
          TabOrder = 1
          OnClick = CycleRangeClick
        end
        object rbCycleRang_2: TOxRadioButton
          Left = 180
          Top = 38
          Width = 60
          Height = 17
          Caption = '在反复'
          TabOrder = 2
          OnClick = CycleRangeClick
        end
        object meCycleRang_2: TOxSpinEdit
          Left = 242
          Top = 36
          Width = 40
          Height = 21
          MaxValue = 999
          MinValue = 1
          Value = 1
          TabOrder = 3
          OnChange = meCycleRang_2Change
          OnExit = CountExit
        end
        object lblCycleRang_2: TLabel
          Left = 286
          Top = 40
          Caption = '次后退出'
        end
        object rbCycleRang_3: TOxRadioButton
          Left = 180
          Top = 62
          Width = 74
          Height = 17
          Caption = '退出日期'
          TabOrder = 4
          OnClick = CycleRangeClick
        end
        object meEndDate: TMaskEdit
          Left = 256
          Top = 60
          Width = 78
          Height = 21
          Hint = '[F2]日期快手'
          TabOrder = 5
          OnChange = meEndDateChange
          OnExit = meEndDateExit
        end
        object btnEndDate: TF2Button
          Left = 336
          Top = 60
          Width = 21
          Height = 21
          Hint = '[F2]日期快手'
          F2Control = meEndDate
        end
      end
      object gbDynamicFields: TGroupBox
        Left = 8
        Top = 232
        Width = 364
        Height = 92
        Caption = '变动字段'
        TabOrder = 4
        object cbocondition: TComboBox
          Left = 8
          Top = 16
          Width = 200
          Height = 21
          Style = csDropDownList
          TabOrder = 0
          OnClick = cboconditionChange
        end
        object pnSp: TPanel
          Left = 8
          Top = 42
          Width = 350
          Height = 46
          BevelOuter = bvNone
          TabOrder = 1
          object spChangeDate_B: TCheckBox
            Left = 0
            Top = 2
            Width = 100
            Height = 17
            Caption = '变动起始日期'
            TabOrder = 0
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object seDay_B1: TOxSpinEdit
            Left = 104
            Top = 0
            Width = 44
            Height = 21
            MaxValue = 99
            MinValue = -99
            Value = 0
            TabOrder = 1
            OnChange = DynamicFieldChange
            OnEnter = DynamicFieldEnter
            OnExit = IntegerExit
          end
          object cboDay_B1: TComboBox
            Left = 150
            Top = 0
            Width = 44
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '周'
              '月')
            TabOrder = 2
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object cboDay_B2: TComboBox
            Left = 196
            Top = 0
            Width = 80
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '加/减'
              '第一天'
              '最后一天')
            TabOrder = 3
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object seDay_B2: TOxSpinEdit
            Left = 280
            Top = 0
            Width = 50
            Height = 21
            MaxValue = 999
            MinValue = -999
            Value = 0
            TabOrder = 4
            OnChange = DynamicFieldChange
            OnEnter = DynamicFieldEnter
            OnExit = IntegerExit
          end
          object spChangeDate_E: TCheckBox
            Left = 0
            Top = 25
            Width = 100
            Height = 17
            Caption = '变动截止日期'
            TabOrder = 5
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object seDay_E1: TOxSpinEdit
            Left = 104
            Top = 23
            Width = 44
            Height = 21
            MaxValue = 99
            MinValue = -99
            Value = 0
            TabOrder = 6
            OnChange = DynamicFieldChange
            OnEnter = DynamicFieldEnter
            OnExit = IntegerExit
          end
          object cboDay_E1: TComboBox
            Left = 150
            Top = 23
            Width = 44
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '周'
              '月')
            TabOrder = 7
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object cboDay_E2: TComboBox
            Left = 196
            Top = 23
            Width = 80
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '加/减'
              '第一天'
              '最后一天')
            TabOrder = 8
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object seDay_E2: TOxSpinEdit
            Left = 280
            Top = 23
            Width = 50
            Height = 21
            MaxValue = 999
            MinValue = -999
            Value = 0
            TabOrder = 9
            OnChange = DynamicFieldChange
            OnEnter = DynamicFieldEnter
            OnExit = IntegerExit
          end
        end
        object pnEdit: TPanel
          Left = 8
          Top = 42
          Width = 350
          Height = 46
          BevelOuter = bvNone
          Visible = False
          TabOrder = 2
          object edChangeDate: TCheckBox
            Left = 0
            Top = 2
            Width = 100
            Height = 17
            Caption = '变动日期'
            TabOrder = 0
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object seDay1: TOxSpinEdit
            Left = 104
            Top = 0
            Width = 44
            Height = 21
            MaxValue = 99
            MinValue = -99
            Value = 0
            TabOrder = 1
            OnChange = DynamicFieldChange
            OnEnter = DynamicFieldEnter
            OnExit = IntegerExit
          end
          object cboDay1: TComboBox
            Left = 150
            Top = 0
            Width = 44
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '周'
              '月')
            TabOrder = 2
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object cboDay2: TComboBox
            Left = 196
            Top = 0
            Width = 80
            Height = 21
            Style = csDropDownList
            Items.Strings = (
              '加/减'
              '第一天'
              '最后一天')
            TabOrder = 3
            OnClick = DynamicFieldChange
            OnEnter = DynamicFieldEnter
          end
          object seDay2: TOxSpinEdit
            Left = 280
            Top = 0
            Width = 50
            Height = 21
            MaxValue = 999
            MinValue = -999
            Value = 0
            TabOrder = 4
            OnChange = DynamicFieldChange
            OnEnter = DynamicFieldEnter
            OnExit = IntegerExit
          end
        end
      end
    end
  end
  object pmOKExit: TPopupMenu
    object miOKExit: TMenuItem
      Caption = '处理后直接退出作业(&C)'
      OnClick = miOKExitClick
    end
    object miOKNoExit: TMenuItem
      Caption = '处理后并不退出作业(&B)'
      OnClick = miOKNoExitClick
    end
  end
end
