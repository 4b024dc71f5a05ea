' Slips the server would refuse
If Ready Then
    Call Start()
Next

Sub OnLogin(index)
    If index > 0 Then
        For i = 1 To 3
            Call Greet(i)
    End If
    Wend
End Sub

Function Score(index)
    Select Case index
        Case 1
            Score = 10
    Score = 0
End Sub

Sub OnLogout(index)
    Do
        Call Save(index)
    Loop
    Else
    Case 3
End Function

Sub Unfinished()
    With Player
        If .Ready Then
            Call Go()
        ElseIf .Waiting Then
            Call Wait()

Sub Last()
    For Each p In Players
