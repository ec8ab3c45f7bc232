inherited frmMVAR52: TfrmMVAR52
  Width = 542
  Height = 309
  Caption = '材料差异汇总表'
  inherited pgOption: TExtPageControl
    Width = 393
    Height = 232
    inherited tsOption1: TTabSheet
      object lbl01: TDBLabel
        Left = 32
        Top = 25
        Width = 52
        Height = 13
        Caption = '选择年月'
        FocusControl = ed01
        AutoAlign = True
        AutoCaption = True
        Gap = 4
        Pos = psLeft
      end
      object ed01: TMaskEdit
        Left = 88
        Top = 21
        Width = 86
        Height = 21
        TabOrder = 0
      end
      object Sp02: TSelectPanel
        Left = 34
        Top = 56
        Width = 191
        Height = 103
        Caption = '选择工单单号'
        TabOrder = 1
        Style = sp_UserChoice
        UserChoice = True
        ValueType = vt_String
        DateSign = '/'
        CanOpenWin = True
        ColumnsAutoSize = True
        ShowColumnHeader = False
        HideSelection = False
        UseDiscard = False
        UseVertical = False
        GlyphIndex = 8
        HintWord = '区间选择'
        BeginWords.Strings = (
          '起'
          '起')
        FinalWords.Strings = (
          '止'
          '止')
        OtherHeight = 45
        OtherWidth = 353
        ChildHints.Strings = (
          '用户自定输入方式'
          '[F2]工单成本信息查询'
          '工单成本信息查询'
          '[F2]工单成本信息查询'
          '工单成本信息查询'
          '[F2]工单成本信息查询'
          '工单成本信息查询'
          '多选-删除一笔信息'
          '多选-删除己选信息')
      end
      object chk03: TBitCheckBox
        Left = 34
        Top = 175
        Width = 311
        Height = 17
        Caption = '料工费分离'
        TabOrder = 2
      end
    end
  end
end
