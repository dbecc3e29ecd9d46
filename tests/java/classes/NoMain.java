// Has methods named main, none of them static with a String array.
public class NoMain {
    public void main(String[] args) {}
    public static void main(String arg) {}
    public static int main(int count) { return count; }
}
