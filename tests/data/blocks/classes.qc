' A class of the server's players, with properties and the slips of a long evening
Class PlayerCard
    Private mName, mLevel

    Public Property Get Name()
        Name = mName
    End Property

    Public Property Let Name(value)
        If Len(value) > 0 Then
            mName = value
        End If
    End Property

    Property Set Owner(player)
        Set mOwner = player
    End Property

    Public Default Function Describe()
        Describe = mName & " " & mLevel
    End Function

    Sub Promote()
        For i = 1 To 2
            mLevel = mLevel + 1
    End Sub

    Property Get Level()
        Level = mLevel
    End Sub
End Class

Sub OnLogin(index)
    Set card = New PlayerCard
    card.Name = GetPlayerName(index)
End Sub

Class Unfinished
    Property Get Broken()
        Broken = True

Sub Outside()
End Class
End Property
