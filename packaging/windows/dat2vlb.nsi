; The Windows installer of dat2vlb, made by scripts/package-windows with
; Debian's makensis:
;
;   makensis -DVERSION=1.0 -DFILE_VERSION=1.0.0.0 -DSTAGE=folder -DOUTFILE=setup.exe dat2vlb.nsi
;
; STAGE holds what is installed: dat2vlb.exe, vlbdump.exe, dat2vlb.cfg,
; README.txt, data\*.EPH and, when the web page was built, dat2vlb.html;
; and dat2vlb.ico, the installer's icon.
;
; It installs for the current user (in %LOCALAPPDATA%\Programs\dat2vlb, no
; administrator needed) or, with /AllUsers or the answer "Yes" to its
; question, for all users (in Program Files). It adds Start-menu entries, the
; Explorer verbs "Convert to VELMAR library" for .dat files and "Show with
; vlbdump" for .vlb files, and an uninstaller that removes all of it.
; Silent: setup.exe /S [/AllUsers]; uninstall.exe /S.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel highest

!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "dat2vlb"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\dat2vlb"
!define CONVERT_VERB "Software\Classes\SystemFileAssociations\.dat\shell\dat2vlb.convert"
!define SHOW_VERB "Software\Classes\SystemFileAssociations\.vlb\shell\dat2vlb.show"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${STAGE}\dat2vlb.ico"
UninstallIcon "${STAGE}\dat2vlb.ico"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
ShowInstDetails show
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PRODUCT}"
VIAddVersionKey "LegalCopyright" "${PRODUCT}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var AllUsers  ; "1" when installing for all users

; For all users: Program Files, the machine's registry and Start menu.
!macro UseAllUsers
  StrCpy $AllUsers "1"
  SetShellVarContext all
  SetRegView 64
!macroend

Function .onInit
  StrCpy $AllUsers "0"
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    !insertmacro UseAllUsers
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION \
      "Install ${PRODUCT} for all users of this computer?$\n$\nYes: in Program Files, for everybody (administrator rights needed).$\nNo: for you alone." \
      IDNO done
    !insertmacro UseAllUsers
    done:
  ${EndIf}
  ${If} $AllUsers == "1"
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${EndIf}
FunctionEnd

Section "dat2vlb"
  SetOutPath "$INSTDIR"
  File "${STAGE}\dat2vlb.exe"
  File "${STAGE}\vlbdump.exe"
  File "${STAGE}\dat2vlb.cfg"
  File "${STAGE}\README.txt"
!if /FileExists "${STAGE}\dat2vlb.html"
  File "${STAGE}\dat2vlb.html"
!endif
  SetOutPath "$INSTDIR\data"
  File "${STAGE}\data\*.EPH"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The Start menu.
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} README.lnk" "$INSTDIR\README.txt"
  ${If} ${FileExists} "$INSTDIR\dat2vlb.html"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} in the browser.lnk" "$INSTDIR\dat2vlb.html"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  ; Explorer's verbs, for every .dat and .vlb file whatever program owns it.
  WriteRegStr SHCTX "${CONVERT_VERB}" "" "Convert to VELMAR library"
  WriteRegStr SHCTX "${CONVERT_VERB}" "Icon" "$INSTDIR\dat2vlb.exe"
  WriteRegStr SHCTX "${CONVERT_VERB}\command" "" '"$INSTDIR\dat2vlb.exe" "%1"'
  WriteRegStr SHCTX "${SHOW_VERB}" "" "Show with vlbdump"
  WriteRegStr SHCTX "${SHOW_VERB}" "Icon" "$INSTDIR\vlbdump.exe"
  WriteRegStr SHCTX "${SHOW_VERB}\command" "" '"$INSTDIR\vlbdump.exe" "%1"'

  ; "Apps and features".
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dat2vlb.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ${If} $AllUsers == "1"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /AllUsers'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /AllUsers /S'
  ${Else}
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${EndIf}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    SetShellVarContext all
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\dat2vlb.exe"
  Delete "$INSTDIR\vlbdump.exe"
  Delete "$INSTDIR\dat2vlb.cfg"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\dat2vlb.html"
  Delete "$INSTDIR\data\*.EPH"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} README.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} in the browser.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegKey SHCTX "${CONVERT_VERB}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\SystemFileAssociations\.dat\shell"
  DeleteRegKey /ifempty SHCTX "Software\Classes\SystemFileAssociations\.dat"
  DeleteRegKey SHCTX "${SHOW_VERB}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\SystemFileAssociations\.vlb\shell"
  DeleteRegKey /ifempty SHCTX "Software\Classes\SystemFileAssociations\.vlb"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
