Sub Main()
    name = GetPlayerName(index)
End Sub
