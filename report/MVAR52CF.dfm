inherited frmMVAR52: TfrmMVAR52
  Caption = '材料差异汇总表'
end
