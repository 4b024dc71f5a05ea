' Block words in comments never count: If For Do While With Sub
Option Explicit
Const Greeting = "End If and Next inside a string"

Sub OnPlayerLogin(index)
    Dim level, name
    level = GetPlayerLevel(index)
    If level > 10 Then
        For i = 1 To 3
            Call PlayerMessage(index, "For " & i)
            If i = 2 Then Exit For
        Next
        Do While level > 0
            level = level - 1
            If level = 5 Then Exit Do ' leaves the loop early
        Loop
    ElseIf level = 0 Then
        select case name
            Case "Ada"
                With Player
                    .Level = 1
                End With
            CASE ELSE
                While level < 3
                    level = level + 1
                Wend
        End Select
    Else
        Exit Sub
    end if
End Sub

Public Function SafeDivide(a, _
                           b)
    If b = 0 _
       Then ' no statement follows
        SafeDivide = 0
    Else
        SafeDivide = a / b
    End If
End Function

Private Sub OnMapEnter(index)
    For Each item In GetItems(index) : Call Drop(item) : Next
    If IsNull(index) Then Call Kick(index) Else Call Greet(index)
    If index > 0 Then _
        Call Greet(index)
    Do
        index = index - 1
    Loop Until index = 0
    For i = 1 To 2 : For j = 1 To 2
            Call Swap(i, j)
    Next j, i
    x = 1 : If x Then
        x = "Sub Main"
    Else If x = 2 Then
            x = 3
        End If
    End If
End Sub

Type PlayerRecord
    Name As String
End Type
