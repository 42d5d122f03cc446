@quelle=x
//300/
