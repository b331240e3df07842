# SPDX-FileCopyrightText: 2026 The Vorlenta developers
# SPDX-License-Identifier: MIT
# The Windows installer, per machine, in Italian. scripts/windows-packages
# makes it, defining:
#   VERSION  the project's version, from CMake
#   STAGE    the folder to install: the program folder and LICENSE.txt
#   LICENCE_PAGE  the licence as the licence page shows it, a paragraph a line
#   FILES    an include whose macros name each file and folder of STAGE
#   GROUND   a bitmap of one colour, the ground of the finish page's art
#   GROUND_COLOUR  that colour, RRGGBB
#   OUTDIR   the folder to write the installer to
#   OUTFILE  its file's name, the original one of its version record
# and, as NSIS gives the uninstaller the installer's version record, in two
# passes: the first one with UNINSTALLER, where the uninstaller is copied to
# when made, is the uninstaller's build; the second one with UNINSTALLER_MADE,
# the uninstaller that the first one made, which replaces its own.
!ifndef VERSION | STAGE | LICENCE_PAGE | FILES | GROUND | GROUND_COLOUR | OUTDIR | OUTFILE
    !error "scripts/windows-packages defines VERSION, STAGE, LICENCE_PAGE, FILES, GROUND, GROUND_COLOUR, OUTDIR and OUTFILE"
!endif
!ifdef UNINSTALLER
    !uninstfinalize 'cp "%1" "${UNINSTALLER}"' = 0
!else ifdef UNINSTALLER_MADE
    !uninstfinalize 'cp "${UNINSTALLER_MADE}" "%1"' = 0
!else
    !error "scripts/windows-packages defines UNINSTALLER or UNINSTALLER_MADE"
!endif

# Debian's nsis has the 64-bit stubs, and Qt 6 runs on 64-bit Windows only.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!define PUBLISHER "The Vorlenta developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlenta"

Name "Vorlenta"
OutFile "${OUTDIR}/${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vorlenta"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vorlenta ${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WinVer.nsh"
!include "FileFunc.nsh"
!include "${FILES}"

!define MUI_ICON "${__FILEDIR__}/vorlenta.ico"
!define MUI_UNICON "${__FILEDIR__}/vorlenta.ico"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${GROUND}"

!insertmacro MUI_PAGE_LICENSE "${LICENCE_PAGE}"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Vorlenta"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsUser
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowArt
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductName" "Vorlenta"
VIAddVersionKey /LANG=${LANG_ITALIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ITALIAN} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT"
!ifdef UNINSTALLER
    VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Disinstallazione di Vorlenta ${VERSION}"
    VIAddVersionKey /LANG=${LANG_ITALIAN} "OriginalFilename" "uninstall.exe"
    # NSIS has one text for both, "Installazione completata".
    CompletedText "Disinstallazione completata"
!else
    VIAddVersionKey /LANG=${LANG_ITALIAN} "FileDescription" "Installazione di Vorlenta ${VERSION}"
    VIAddVersionKey /LANG=${LANG_ITALIAN} "OriginalFilename" "${OUTFILE}"
!endif

# The installer runs elevated: Explorer, the user's own, starts the program as
# the user.
Function StartAsUser
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\vorlenta.exe"'
FunctionEnd

# The program's icon on its yellow ground, its 32 x 32 drawing enlarged by
# whole pixels: twice at 96 dpi, three times at 144, four at 192, each one an
# image of the icon itself, so never scaled when loaded.
!define ART_SIZE_AT_96_DPI 64
Function ShowArt
    System::Call 'user32::GetDpiForWindow(p$HWNDPARENT)i.r0'
    IntOp $0 $0 * ${ART_SIZE_AT_96_DPI}
    IntOp $0 $0 / 96
    System::Call 'kernel32::GetModuleHandle(p0)p.r1'
    # 103: the installer's icon.
    System::Call 'user32::LoadImage(pr1,p103,i${IMAGE_ICON},ir0,ir0,i0)p.r1'
    System::Call 'user32::GetClientRect(p$mui.FinishPage.Image,@r2)'
    System::Call '*$2(i,i,i.r3,i.r4)'
    ShowWindow $mui.FinishPage.Image ${SW_HIDE}
    nsDialogs::CreateControl STATIC ${WS_CHILD}|${WS_VISIBLE}|${SS_ICON}|${SS_CENTERIMAGE}|${SS_REALSIZEIMAGE} \
        0 0 0 $3 $4 ""
    Pop $2
    SetCtlColors $2 "" "${GROUND_COLOUR}"
    SendMessage $2 ${STM_SETICON} $1 0
FunctionEnd

# A file that a running program holds cannot be opened for writing: while any
# is held, nothing is removed, so that no half-removed folder is left.
!macro FailIfHeld RELATIVE
    ${If} ${FileExists} "$R9\${RELATIVE}"
        ClearErrors
        FileOpen $R8 "$R9\${RELATIVE}" a
        ${If} ${Errors}
            StrCpy $R7 "$R9\${RELATIVE}"
        ${Else}
            FileClose $R8
        ${EndIf}
    ${EndIf}
!macroend

# Until nothing in the folder $R9 is held: asks to close Vorlenta, and stops
# with exit code 2 if the user gives up (at once when silent).
!macro WaitUntilClosed UN
    Function ${UN}WaitUntilClosed
        ${Do}
            StrCpy $R7 ""
            !insertmacro VorlentaEachFile FailIfHeld
            ${If} $R7 == ""
                Return
            ${EndIf}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                "Vorlenta è aperto: chiudilo, poi riprova.$\r$\n$\r$\n($R7 è in uso)" \
                /SD IDCANCEL IDRETRY retry
            SetErrorLevel 2
            Quit
            retry:
        ${Loop}
    FunctionEnd
!macroend
!insertmacro WaitUntilClosed ""
!insertmacro WaitUntilClosed "un."

Function .onInit
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "Vorlenta richiede Windows 10 o successivo, a 64 bit." /SD IDOK
        SetErrorLevel 1
        Quit
    ${EndIf}
    SetShellVarContext all
FunctionEnd

Section
    # An earlier installation is removed by its own uninstaller, which knows its
    # files; run in place (_?=) so that it can be waited for. The page says so
    # in a line of its own, not with the command that NSIS would show.
    ReadRegStr $R9 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R9 != ""
    ${AndIf} ${FileExists} "$R9\uninstall.exe"
        Call WaitUntilClosed
        DetailPrint "Rimozione della versione installata in $R9"
        SetDetailsPrint none
        ExecWait '"$R9\uninstall.exe" /S _?=$R9' $R0
        # != compares text: when the uninstaller cannot start, ExecWait leaves
        # $R0 as it was, blank, which is no 0 either.
        ${If} $R0 != 0
            MessageBox MB_OK|MB_ICONSTOP "Non è stato possibile rimuovere la versione installata in $R9." /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
        Delete "$R9\uninstall.exe"
        RMDir "$R9"
        SetDetailsPrint both
    ${EndIf}
    StrCpy $R9 $INSTDIR
    Call WaitUntilClosed

    SetOutPath "$INSTDIR"
    # The uninstaller's build carries nothing of its own to install.
    !ifndef UNINSTALLER
        File /r "${STAGE}/*"
    !endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Vorlenta.lnk" "$INSTDIR\vorlenta.exe" "" "$INSTDIR\vorlenta.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Vorlenta"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vorlenta.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $R0
    # The local date, YYYYMMDD.
    ${GetTime} "" "L" $R0 $R1 $R2 $R3 $R4 $R5 $R6
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallDate" "$R2$R1$R0"
SectionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

!macro RemoveFile RELATIVE
    Delete "$INSTDIR\${RELATIVE}"
!macroend
!macro RemoveFolder RELATIVE
    RMDir "$INSTDIR\${RELATIVE}"
!macroend

Section "Uninstall"
    StrCpy $R9 $INSTDIR
    Call un.WaitUntilClosed
    Delete "$SMPROGRAMS\Vorlenta.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro VorlentaEachFile RemoveFile
    !insertmacro VorlentaEachFolder RemoveFolder
    Delete "$INSTDIR\uninstall.exe"
    # Only if empty: files of the user's own stay, and with them the folder.
    RMDir "$INSTDIR"
SectionEnd
