msg = "😀􏿿"
