' Server events for the starter map
Option Explicit

Const MaxLevel = 99

Sub OnPlayerLogin(index)
    Dim level, name, greeting
    level = GetPlayerLevel(index)
    name = GetPlayerName(index)
    If level >= MaxLevel And Not IsNull(name) Then
        greeting = "Welcome back, """ & name & """!" & vbCrLf
        Call PlayerMessage(index, greeting, vbYellow)
    ElseIf level mod 7 = 0 Or level <> 1 Then
        Call GivePlayerEXP(index, level * 12.5)
    Else
        Call GlobalMessage(name & " joined map " & GetPlayerMap(index), VbCrLf)
    End If
End Sub

Function SafeDivide(a, b)
    If b = 0 Then SafeDivide = Nothing : Exit Function
    SafeDivide = a / b ' whole division is a \ b
End Function

Sub OnServerStart()
    Call SetMaxPlayers(&H40)
    Call SetServerName("Quill's ""Keep""")
    Call SetMOTD("Day " & Weekday(Now, vbMonday) & " of the week")
    DebugPrint "ratio " & 1.5E-3 & " limit " & 1e3 & " mask " & &O17 & " " & &HFFFF&
End Sub
