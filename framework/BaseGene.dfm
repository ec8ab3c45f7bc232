inherited frmBaseGene: TfrmBaseGene
  Width = 509
  Height = 355
  ActiveControl = pgOption
  BorderIcons = [biMaximize]
  Caption = 'frmBaseGene'
  KeyPreview = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnResize = FormResize
  OnShow = FormShow
  object pnlCondition: TPanel
    Align = alLeft
    Width = 151
    object lblCondition: TLabel
      Align = alTop
      Caption = ' 条件方案'
    end
    object ToolBar1: TToolBar
      Top = 16
      Images = ImageList1
      object btnInsert: TToolButton
        Caption = '保存(&S)'
        OnClick = btnInsertClick
      end
      object btnOpen: TToolButton
        Caption = '开启(&O)'
        OnClick = btnOpenClick
      end
      object btnDelete: TToolButton
        Caption = '删除(&D)'
        OnClick = btnDeleteClick
      end
      object ToolButton1: TToolButton
        Style = tbsDropDown
        DropdownMenu = mnList
        OnClick = ToolButton1Click
      end
    end
    object lstCondition: TListView
      Align = alClient
      LargeImages = ImageList2
      SmallImages = ImageList1
      SortType = stText
      PopupMenu = muOperation
      OnDblClick = btnOpenClick
      OnEdited = lstConditionEdited
    end
  end
  object muOperation: TPopupMenu
    object miOpen: TMenuItem
      Caption = '开启(&O)'
      OnClick = btnOpenClick
    end
    object miDelete: TMenuItem
      Caption = '删除(&D)'
      OnClick = btnDeleteClick
    end
  end
  object mnList: TPopupMenu
    object miViewIcon: TMenuItem
      Caption = '大型图标(&G)'
      Checked = True
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewIconExecute
    end
    object miViewSmallIcon: TMenuItem
      Caption = '小型图标(&M)'
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewSmallIconExecute
    end
    object miViewList: TMenuItem
      Caption = '清单(&L)'
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewListExecute
    end
    object miViewReport: TMenuItem
      Caption = '详细信息(&D)'
      GroupIndex = 1
      RadioItem = True
      OnClick = ViewReportExecute
    end
  end
  object ImageList1: TImageList
  end
  object ImageList2: TImageList
  end
  object Splitter1: TSplitter
    Left = 151
  end
  object Panel1: TPanel
    Align = alBottom
    Height = 43
    object btnOk: TBitBtn
      Left = 300
      Top = 10
      Caption = '确定'
      OnClick = btnOkClick
      TabOrder = 0
    end
    object btnCancel: TButton
      Left = 400
      Top = 10
      Cancel = True
      Caption = '取消'
      ModalResult = 2
      OnClick = btnCancelClick
      TabOrder = 1
    end
  end
  object pgOption: TExtPageControl
    Align = alClient
    Hint = '请输入选项条件'
    OnChange = pgOptionChange
    OnChanging = pgOptionChanging
    object tsOption1: TTabSheet
      Caption = '基本选项'
    end
    object tsOption2: TTabSheet
      Caption = '系统选项'
      OnShow = tsOption2Show
      object edPrintDate: TMaskEdit
        Left = 60
        Top = 8
        Width = 85
        Hint = '[F2]日期快手'
        TabOrder = 0
      end
      object lblToday: TDBLabel
        Left = 8
        Top = 12
        Caption = '制表日期'
        FocusControl = edPrintDate
      end
      object btnPrintDate: TF2Button
        Left = 150
        Top = 8
        Hint = '日期快手'
        F2Control = edPrintDate
      end
    end
  end
  object MainMidas: TSocketConnection
    SupportCallbacks = False
  end
  object ObjBroker: TSimpleObjectBroker
  end
  object ClientDataSet1: TClientDataSet
    IndexDefs = <
      item
        Name = 'Index1'
        Fields = 'NCONDITION;CREATOR;PROGRAMME'
      end>
    IndexName = 'Index1'
    ProviderName = 'pvdConSave'
    RemoteServer = MainMidas
  end
end
