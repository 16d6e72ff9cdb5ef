; The Windows installer (make windows-package): the programs, the tools,
; the demo game and the manual into one folder, a Start-menu entry for the
; game, and an uninstaller that takes all of it away again.
;   makensis -DVERSION=0.11 -DSTAGE=DIR -DOUT=FILE installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmarsh"

Name "Quillmarsh ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Quillmarsh"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Quillmarsh"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\Quillmarsh"
  CreateShortCut "$SMPROGRAMS\Quillmarsh\Quillmarsh.lnk" "$INSTDIR\quillmarsh.exe"
  CreateShortCut "$SMPROGRAMS\Quillmarsh\Uninstall Quillmarsh.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${KEY}" "DisplayName" "Quillmarsh"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Quillmarsh\Quillmarsh.lnk"
  Delete "$SMPROGRAMS\Quillmarsh\Uninstall Quillmarsh.lnk"
  RMDir "$SMPROGRAMS\Quillmarsh"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
