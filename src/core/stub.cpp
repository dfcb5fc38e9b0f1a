int ravelo_stub() { return 1; }
